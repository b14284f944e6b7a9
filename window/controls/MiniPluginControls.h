#pragma once

#include "window/controls/ControlSpec.h"
#include "window/controls/ControlTarget.h"

/** The mini plugin's controls in the window: one component and one name label per record of its
    control table, placed at the record's bounds or on an automatic grid, passing every change on to
    a ControlTarget and showing the processor's values when mirrored.

    The components are children of the window but owned here. Message thread only. */
class MiniPluginControls : private juce::Slider::Listener,
                           private juce::Button::Listener,
                           private juce::ComboBox::Listener,
                           private juce::MouseListener
{
public:
    MiniPluginControls (juce::Component& window, ControlTarget&);
    ~MiniPluginControls() override;

    /** Drops every component and builds them again from the table; the table's records are only read
        here, so the caller may hand over a table whose memory goes away afterwards. */
    void rebuild (const MiniPlugin::Parameters&);

    /** Deletes every component and label. */
    void clear();

    /** Places the components and labels; returns the controls' bottom extent (at least 260). */
    int place();

    /** Shows the processor's values without notifications, as the timer does on each tick. */
    void mirror();

    /** The controls' bottom extent: the lowest edge of any component, and at least 260. */
    int bottomExtent() const;

    /** The slot of a component, or -1 when it is none of the controls. */
    int indexOf (const juce::Component*) const;

    int size() const noexcept { return controlComponents.size(); }
    juce::Component* component (int index) const { return controlComponents[index]; }
    juce::Label* label (int index) const { return labels[index]; }
    const ControlSpec& spec (int index) const { return specs.getReference (index); }

    /** Where the grid or the record puts control j. */
    static juce::Rectangle<int> boundsFor (const ControlSpec&, int index);

private:
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    /** A momentary button is held from the mouse's press on it to the release, wherever the pointer
        goes meanwhile; its look, which the pointer and the timer change, says nothing of that. */
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    int momentaryIndexOf (const juce::Component*) const;
    void hold (int index, bool down);

    std::unique_ptr<juce::Component> create (const ControlSpec&);

    juce::Component& window;
    ControlTarget& target;
    juce::Array<ControlSpec> specs;
    juce::OwnedArray<juce::Label> labels;
    juce::OwnedArray<juce::Component> controlComponents;
    juce::Array<bool> pressed;
    bool mirroring = false;
};
