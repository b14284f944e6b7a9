#include "studio/impulse/ImpulsePlot.h"

#include "studio/impulse/ImpulseEnvelope.h"

namespace Code
{
ImpulsePlot::ImpulsePlot()
{
    // It lives on a tab of its own, which is closed by choosing another tab.
    closeCross = false;
}

ImpulsePlot::~ImpulsePlot() = default;

void ImpulsePlot::plot (const juce::AudioBuffer<float>& buffer, float sampleRate)
{
    if (!ImpulseEnvelope::fill (getCopy(), buffer, sampleRate))
        return;
    update();
    repaint();
}
} // namespace Code
