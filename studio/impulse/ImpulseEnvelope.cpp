#include "studio/impulse/ImpulseEnvelope.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <limits>

namespace
{
constexpr int pointsPerSeries = 44100;
}

int Code::ImpulseEnvelope::blockSize (int samples) noexcept
{
    int b = 1;
    for (int count = samples; count > pointsPerSeries; count /= 2)
        b *= 2;
    return b;
}

bool Code::ImpulseEnvelope::fill (vorla::Graph& graph, const juce::AudioBuffer<float>& buffer,
                                  float sampleRate) noexcept
{
    const int samples = buffer.getNumSamples();
    if (samples <= 0)
        return false;

    graph.axes = {};
    for (auto& series : graph.data.series)
        series.clear();
    graph.dirty = 0;
    graph.updated = true;

    const int channels = std::min (buffer.getNumChannels(), maxChannels);
    const int b = blockSize (samples);
    const int blocks = (std::max (samples, b) - 1) / b + 1;
    int kept = 0;

    for (int j = 0; j < blocks; ++j)
    {
        const int start = j * b;
        const int length = std::min (b, samples - start);
        const float t = (float) start / sampleRate;
        bool audible = false;
        for (int ch = 0; ch < channels; ++ch)
        {
            const float peak = length > 0 ? buffer.getMagnitude (ch, start, length) : 0.0f;
            audible = audible || peak >= quiet;
            auto& series = graph.data[ch];
            if (series.count <= (unsigned) pointsPerSeries)
                series.add ({ (double) t, (double) peak });
        }
        // The first second is always shown, so that a short response is seen against its silence.
        if (audible || (float) start < sampleRate)
            kept = j;
    }

    for (int ch = 0; ch < channels; ++ch)
        graph.data[ch].count = std::min (graph.data[ch].count, (unsigned) kept + 1);
    return true;
}

bool Code::ImpulseEnvelope::read (const juce::File& file, juce::AudioBuffer<float>& samples, double& sampleRate)
{
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.get(), false));
    if (reader != nullptr)
        stream.release(); // the reader owns it now
    if (reader == nullptr || reader->lengthInSamples > std::numeric_limits<int>::max())
        return false;

    samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&samples, 0, (int) reader->lengthInSamples, 0, true, true);
    sampleRate = reader->sampleRate;
    return true;
}
