/*
 * Turns blocks of samples into a scrolling waveform. copySamples folds channel 0 and the optional
 * debug signal into two rings of columns, and the timer draws each ring's new columns into
 * columnImage, a circular picture with one pixel column per ring column. The tick then unrolls the
 * visible half of that picture into the back image and swaps it with the front one, which is what
 * paint shows. scopeLock covers the rings, because samples arrive on the audio thread while
 * drawing runs on the message thread.
 */
#include "displays/AudioOscilloscope.h"

#include "displays/AudioOscilloscopeBuffer.h"

namespace drow
{
int AudioOscilloscope::total_silence = 0;

// Calling resized() here gives each image at least one pixel by one before the first tick asks for
// its width. The 33 ms interval replaces the one the base constructor started.
AudioOscilloscope::AudioOscilloscope()
    : output (std::make_unique<Buffer>())
    , debug (std::make_unique<Buffer>())
{
    amplitudeRange = linear;
    normalise = false;
    setOpaque (true);
    resized();
    startTimer (33);
}

// Stops the timer while the rings and images still exist; the base destructor runs after they are
// gone.
AudioOscilloscope::~AudioOscilloscope() { stopTimer(); }

// Spreads the top 60 dB over 0 to 1 and puts the sign back: 0.1 is -20 dB and gives 1 - 20/60 =
// 0.667, -0.1 gives -0.667, and magnitudes of 0.001 or less give 0.
float AudioOscilloscope::toLogarithmic60 (float x) noexcept
{
    if (x == 0.0f)
        return 0.0f;
    const float m = juce::jlimit (0.0f, 1.0f, 1.0f + 20.0f * std::log10 (std::abs (x)) / 60.0f);
    return x < 0.0f ? -m : m;
}

// The same map over 100 dB, so 0.1 gives 0.8 and quiet signals stay visible down to 0.00001.
float AudioOscilloscope::toLogarithmic (float x) noexcept
{
    if (x == 0.0f)
        return 0.0f;
    const float m = juce::jlimit (0.0f, 1.0f, 1.0f + 20.0f * std::log10 (std::abs (x)) / 100.0f);
    return x < 0.0f ? -m : m;
}

// The linear case is not clamped, so results can lie beyond -1 to 1; rowOf limits them.
float AudioOscilloscope::map (float x) const noexcept
{
    switch (amplitudeRange)
    {
        case logarithmic60: return toLogarithmic60 (x);
        case logarithmic100: return toLogarithmic (x);
        default: return toLinear (x);
    }
}

void AudioOscilloscope::copySamples (const juce::AudioBuffer<float>& buffer)
{
    const juce::ScopedLock sl (scopeLock);
    // clear() also resets hasData, so only the first block without a debug signal pays for wiping
    // the ring.
    if (debug->hasData)
        debug->clear();
    if (buffer.getNumChannels() > 0)
        output->addSamples (buffer.getReadPointer (0), buffer.getNumSamples());
}

void AudioOscilloscope::copySamples (const juce::AudioBuffer<float>& buffer, const float* debugSamples,
                                     int numDebugSamples)
{
    const juce::ScopedLock sl (scopeLock);
    if (buffer.getNumChannels() > 0)
        output->addSamples (buffer.getReadPointer (0), buffer.getNumSamples());
    // Set even when numDebugSamples is 0; the flag, not the ring's content, decides whether the
    // tick draws the yellow trace.
    debug->hasData = true;
    debug->addSamples (debugSamples, numDebugSamples);
}

int AudioOscilloscope::getSamplesPerColumn() const
{
    const juce::ScopedLock sl (scopeLock);
    return output->samplesPerColumn;
}

int AudioOscilloscope::getRingSize() const
{
    const juce::ScopedLock sl (scopeLock);
    return output->getSize();
}

void AudioOscilloscope::resized()
{
    // columnImage is twice as wide as the view in physical pixels, which leaves the latch a spare
    // half to search. A 300 point wide component at scale 2 gets 1200 columns and front and back
    // images of 600. The rings take the new width at the next tick.
    const juce::ScopedLock sl (scopeLock);
    const float scale = juce::Component::getApproximateScaleFactorForComponent (this);
    const int width = juce::jmax (1, (int) (2.0f * (float) getWidth() * scale));
    const int height = juce::jmax (1, (int) ((float) getHeight() * scale));

    juce::Image columns (juce::Image::RGB, width, height, true);
    // Stretches the old picture into the new one, so that a resize does not flash black.
    if (columnImage.isValid())
    {
        juce::Graphics g (columns);
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        g.drawImage (columnImage, 0, 0, width, height, 0, 0, columnImage.getWidth(), columnImage.getHeight());
    }
    columnImage = columns;

    for (auto& image : images)
        image = juce::Image (juce::Image::RGB, juce::jmax (1, width / 2), height, true);
    repaint();
}

void AudioOscilloscope::paint (juce::Graphics& g) { g.drawImage (*front, getLocalBounds().toFloat()); }

namespace
{
    /** A drawing row for a mapped value, kept within a few pixels of the image so that a sample
        that is huge, infinite or not a number draws at the edge instead of overflowing. */
    int rowOf (float mapped, float mid, int height) noexcept
    {
        // Converting a NaN to int is undefined, so it is caught before the cast.
        if (std::isnan (mapped))
            return (int) mid;
        // Rows grow downwards: with a height of 100, a value of 1 lands on row 0, 0 on row 50 and
        // -1 on row 100.
        const float row = juce::jlimit (-2.0f, (float) height + 2.0f, (1.0f - mapped) * mid + 0.5f);
        return (int) row;
    }
} // namespace

// Draws the columns between the ring's read and write index, starting at column destination of the
// image, then marks them as read. Returns their number if all were exactly zero, and 0 if anything
// else was drawn or nothing was new. The caller holds scopeLock.
int AudioOscilloscope::buildWaveform (Buffer& ring, juce::Colour colour, bool clear, int destination)
{
    if (ring.getSize() == 0)
    {
        ring.readIndex = ring.writeIndex;
        return 0;
    }
    if (ring.readIndex == ring.writeIndex)
        return 0;

    const int L = columnImage.getWidth(), size = ring.getSize();
    const int start = ring.readIndex, end = ring.writeIndex;
    // Adding size keeps the difference positive across the wrap: in a ring of 10, start 8 and end
    // 3 give 5 columns.
    const int n = (end - start + size) % size;

    juce::Graphics g (columnImage);
    if (clear)
    {
        g.setColour (juce::Colours::black);
        if (start < end)
            g.fillRect (start, 0, end - start, columnImage.getHeight());
        else
        {
            // The new columns wrap, so the stale picture is erased in two pieces: start to the
            // ring's end, then 0 to end.
            g.fillRect (start, 0, size - start, columnImage.getHeight());
            g.fillRect (0, 0, end, columnImage.getHeight());
        }
    }

    const float mid = (float) columnImage.getHeight() * 0.5f;
    float peak = 0.0f;
    for (int f = 0; f < n; ++f)
    {
        const auto& column = ring[(start + f) % size];
        if (!(column.minimum <= column.maximum))
            continue; // nothing but samples that are not numbers
        // An infinite sample must not become the peak, since the gain of 1 / peak would then
        // flatten the rest to zero.
        for (float v : { std::abs (column.minimum), std::abs (column.maximum) })
            if (v > peak && std::isfinite (v))
                peak = v;
    }

    g.setColour (colour);
    if (peak == 0.0f)
    {
        // A zero peak does not prove silence: columns holding only infinite or NaN samples leave
        // it at zero too.
        bool silent = true;
        for (int f = 0; f < n && silent; ++f)
        {
            const auto& column = ring[(start + f) % size];
            silent = column.minimum == 0.0f && column.maximum == 0.0f;
        }
        if (silent)
        {
            // One rectangle replaces n single columns; at a height of 100 it covers rows 49 and
            // 50.
            const int top = (int) (mid - 0.5f);
            g.fillRect (destination % L - 1, top, n, (int) (mid + 1.5f) - top);
            ring.readIndex = ring.writeIndex;
            return n;
        }
    }

    // The peak covers just this call's columns, so the normalising gain can change from tick to
    // tick; a peak of 0.25 gives a gain of 4.
    const float gain = normalise && peak > 0.0f ? 1.0f / peak : 1.0f;
    for (int f = 0; f < n; ++f)
    {
        const auto& column = ring[(start + f) % size];
        const int d = (destination + f) % L;
        if (!(column.minimum <= column.maximum))
        {
            // A column of samples that are not numbers has no place: it stays empty, and the
            // next column starts afresh instead of joining it.
            ring.previousTop = -2;
            // These are the outermost rows rowOf can return, so the joining below leaves the next
            // column's extent as it is.
            ring.previousBottom = columnImage.getHeight() + 2;
            continue;
        }
        int top = rowOf (map (column.maximum * gain), mid, columnImage.getHeight());
        int bottom = rowOf (map (column.minimum * gain), mid, columnImage.getHeight());
        // Equal rows would make an empty rectangle; widening gives a constant signal a line two
        // pixels thick.
        if (top == bottom)
        {
            --top;
            ++bottom;
        }
        // Stretches the column until it touches its neighbour: after rows 10 to 20, a column at 30
        // to 40 is drawn from 20 to 40.
        top = juce::jmin (top, ring.previousBottom);
        bottom = juce::jmax (bottom, ring.previousTop);

        g.fillRect (d - 1, top, 2, bottom - top);
        // At column 0 the left half of the two pixel stroke falls off the image, so it is drawn
        // again at the right edge, its neighbour in the circular picture.
        if (d == 0)
            g.fillRect (L - 1, top, 2, bottom - top);
        ring.previousTop = top;
        ring.previousBottom = bottom;
    }
    ring.readIndex = ring.writeIndex;
    return 0;
}

// Returns an offset from the read index, which equals the write index after a build and so marks
// the oldest column. Only maxima above zero compete; without one the result is 0.
int AudioOscilloscope::findLatchPosition (const Buffer& ring, int numColumns) const noexcept
{
    const int size = ring.getSize();
    if (size == 0)
        return 0;

    // The loudest column of the older half, the first of equals, so that a periodic signal
    // starts at the same phase from one tick to the next.
    int position = 0;
    float loudest = 0.0f;
    for (int j = 0; j < numColumns; ++j)
    {
        const float maximum = ring[(ring.readIndex + j) % size].maximum;
        if (maximum > loudest)
        {
            loudest = maximum;
            position = j;
        }
    }
    return position;
}

void AudioOscilloscope::timerCallback()
{
    const juce::ScopedLock sl (scopeLock);
    const int L = columnImage.getWidth(), N = back->getWidth();

    // Ring index and image column must match, so both rings follow the image's width; a change
    // empties them.
    output->setSize (L);
    debug->setSize (L);

    int silentColumns;
    if (debug->hasData)
    {
        // Read before the build moves it, so both traces land on the same columns. The output goes
        // first because its build erases the background.
        const int destination = output->readIndex;
        const int fromOutput = buildWaveform (*output, juce::Colours::white, true, destination);
        const int fromDebug = buildWaveform (*debug, juce::Colours::yellow, false, destination);
        // A tick counts as silent only if both signals were.
        silentColumns = juce::jmin (fromOutput, fromDebug);
    }
    else
        silentColumns = buildWaveform (*output, juce::Colours::white, true, output->readIndex);

    if (silentColumns == 0)
        total_silence = 0;
    else if (total_silence <= L)
    {
        // With L at 1200 and 150 silent columns a tick, the eighth tick reaches 1200 and still
        // scrolls; the ninth passes it and draws the flat line. Later silent ticks leave the
        // picture alone.
        total_silence += silentColumns;
        if (total_silence > L)
        {
            juce::Graphics g (*back);
            g.fillAll (juce::Colours::black);
            g.setColour (juce::Colours::white);
            g.fillRect (0.0f, (float) back->getHeight() * 0.5f - 1.0f, (float) back->getWidth(), 2.0f);
            std::swap (front, back);
            repaint();
            return;
        }
    }
    else
        return;

    // Without a latch the offset N selects the newest half. With L 1200, N 600 and writeIndex 100,
    // start is 700: 500 columns come from there and 100 from column 0, ending just before the
    // write index.
    const int position = latch == latchOff ? N : findLatchPosition (latch == latchDebug ? *debug : *output, N);

    const int start = (position + output->writeIndex) % L;
    const int firstPart = juce::jmin (N, L - start);
    {
        juce::Graphics g (*back);
        g.drawImage (columnImage, 0, 0, firstPart, back->getHeight(), start, 0, firstPart, columnImage.getHeight());
        if (firstPart < N)
            g.drawImage (columnImage, firstPart, 0, N - firstPart, back->getHeight(), 0, 0, N - firstPart,
                         columnImage.getHeight());
    }
    std::swap (front, back);
    repaint();
}

juce::PopupMenu AudioOscilloscope::createMenu() const
{
    juce::PopupMenu menu, latches;
    addSectionHeader (menu, "OSCILLOSCOPE");
    addMenuItem (latches, latchMenu | latchOff, "Off", latch == latchOff);
    addMenuItem (latches, latchMenu | latchOutput, "Output", latch == latchOutput);
    addMenuItem (latches, latchMenu | latchDebug, "Debug", latch == latchDebug);
    addSubMenu (menu, "Latch", latches);
    addSubMenu (menu, "Amplitude Range", createAmplitudeMenu());
    return menu;
}

// Ids outside the latch group go to the base class, which ignores those that are not its own.
void AudioOscilloscope::applyMenuChoice (int menuId)
{
    if ((menuId & menuGroupMask) == latchMenu)
        latch = menuId & menuChoiceMask;
    else
        applyAmplitudeChoice (menuId);
}

void AudioOscilloscope::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // addSample reads samplesPerColumn on the audio thread under this lock. Both rings get the
    // same value, between 2 and 100, so the two traces keep one time scale.
    const juce::ScopedLock sl (scopeLock);
    if (wheel.deltaY < 0.0f)
        output->samplesPerColumn = juce::jmin (100, output->samplesPerColumn + 1);
    else if (wheel.deltaY > 0.0f)
        output->samplesPerColumn = juce::jmax (2, output->samplesPerColumn - 1);
    debug->samplesPerColumn = output->samplesPerColumn;
}
} // namespace drow
