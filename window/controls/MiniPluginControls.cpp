/*
 * Turns a control table into JUCE widgets and carries values both ways between them and the
 * ControlTarget. rebuild() fills four parallel arrays with one slot per record, so a slot's index
 * is also the parameter index sent to the target. It sets no bounds, so place() has to follow
 * before the controls have any size. User input arrives through the listener callbacks, which find
 * the slot with indexOf() and pass the value on; mirror() goes the other way and writes the
 * processor's values into the widgets.
 */
#include "window/controls/MiniPluginControls.h"

#include "window/widgets/Meter.h"
#include "window/widgets/Wheel.h"

#include <cmath>

namespace
{
constexpr int minimumBottom = 260;
// A slider moves in steps of 0.001; its value box holds about this many digits.
constexpr int stepDecimals = 3;
constexpr int digitsInValueBox = 4;
constexpr int gridColumns = 5;

// A synth's wheel that rests at the pitch wheel's centre drives the pitch wheel; any other drives
// the modulation wheel.
constexpr float pitchWheelCentre = 8192.0f;
constexpr int modulationController = 1;

// Shared by the four slider-based types, so create() makes its changes to colours or the text box
// after this call. It relies on a finite range that is not empty, as ControlSpec::from() leaves
// it.
void styleSlider (juce::Slider& slider, const ControlSpec& spec)
{
    slider.setRange (spec.min, spec.max, std::pow (10.0, -stepDecimals));
    // The value box is 50 pixels wide: a wide range shows fewer decimals, so that its value fits.
    const double largest = juce::jmax (std::abs ((double) spec.min), std::abs ((double) spec.max));
    // Digits before the decimal point; what is left of four goes to decimals. A range of 0 to 1
    // gives 1 digit and 3 decimals, 0 to 440 gives 3 and 1, and 0 to 20000 gives 5 and, once
    // clamped, none. Below 1 the formula would yield 0 or less, hence the fixed 1.
    const int digits = largest >= 1.0 ? (int) std::floor (std::log10 (largest)) + 1 : 1;
    slider.setNumDecimalPlacesToDisplay (juce::jlimit (0, stepDecimals, digitsInValueBox - digits));
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (128, 128, 128));
    slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (64, 64, 64));
    slider.setDoubleClickReturnValue (true, spec.initial);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 20);
}

// An auto-sized record has -1 for both sides, so it falls to the vertical bar, which suits its
// grid cell of 50 by 80.
juce::Slider::SliderStyle barStyle (const ControlSpec& spec)
{
    return spec.bounds.width > spec.bounds.height ? juce::Slider::LinearBar : juce::Slider::LinearBarVertical;
}
} // namespace

MiniPluginControls::MiniPluginControls (juce::Component& w, ControlTarget& t)
    : window (w)
    , target (t)
{
}

MiniPluginControls::~MiniPluginControls() { clear(); }

// The arrays are emptied together because an index must mean the same record in each of them.
void MiniPluginControls::clear()
{
    labels.clear();
    controlComponents.clear();
    specs.clear();
    pressed.clear();
}

// Returns null for a type that has no widget. The listener is added after the styling, so setting
// up is not reported as a user's change. spec.initial is not shown here; the first mirror() brings
// the value.
std::unique_ptr<juce::Component> MiniPluginControls::create (const ControlSpec& spec)
{
    switch (spec.type)
    {
        case MiniPlugin::Dial:
        {
            auto slider =
                std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
            styleSlider (*slider, spec);
            slider->addListener (this);
            return slider;
        }
        case MiniPlugin::Slider:
        {
            auto slider = std::make_unique<juce::Slider> (barStyle (spec), juce::Slider::TextBoxBelow);
            styleSlider (*slider, spec);
            slider->addListener (this);
            return slider;
        }
        case MiniPlugin::Meter:
        {
            auto meter = std::make_unique<Meter> (barStyle (spec), juce::Slider::TextBoxBelow);
            styleSlider (*meter, spec);
            meter->setColour (juce::Slider::thumbColourId, juce::Colours::white);
            // The mouse cannot move a disabled slider; the meter's value comes from mirror().
            meter->setEnabled (false);
            meter->addListener (this);
            return meter;
        }
        case MiniPlugin::Wheel:
        {
            auto wheel = std::make_unique<Wheel> (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
            styleSlider (*wheel, spec);
            // styleSlider() has just switched a text box on, so this must come after it.
            wheel->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            wheel->restValue = spec.initial;
            wheel->addListener (this);
            return wheel;
        }
        case MiniPlugin::Button:
        case MiniPlugin::Toggle:
        {
            auto button = std::make_unique<juce::TextButton> (spec.name);
            // A toggle flips its own state on a click and is reported through
            // buttonStateChanged(). A momentary button keeps no state, so its press and release
            // are followed by the mouse listener added below.
            button->setClickingTogglesState (spec.type == MiniPlugin::Toggle);
            button->setColour (juce::TextButton::buttonColourId, juce::Colours::white);
            button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (192, 192, 192));
            // The name is the button's only label, so it must read on the white face.
            button->setColour (juce::TextButton::textColourOffId, juce::Colours::black);
            button->setColour (juce::TextButton::textColourOnId, juce::Colours::black);
            button->addListener (this);
            if (spec.type == MiniPlugin::Button)
                button->addMouseListener (this, false);
            return button;
        }
        case MiniPlugin::Menu:
        {
            auto box = std::make_unique<juce::ComboBox>();
            // JUCE keeps id 0 for "nothing selected", so option 0 gets id 1. mirror() and
            // comboBoxChanged() convert with the same offset.
            for (int i = 0; i < spec.options.size(); ++i)
                box->addItem (spec.options[i], i + 1);
            box->setColour (juce::ComboBox::buttonColourId, juce::Colour (192, 192, 192));
            box->addListener (this);
            return box;
        }
        default: return nullptr;
    }
}

void MiniPluginControls::rebuild (const MiniPlugin::Parameters& table)
{
    clear();

    const int count = ControlSpec::countOf (table);

    for (int j = 0; j < count; ++j)
    {
        const auto spec = ControlSpec::from (table.controls[j]);
        specs.add (spec);
        pressed.add (false);

        // Both arrays grow even when create() returns null or the label stays unused, which keeps
        // the slots in step with the table.
        auto* label = labels.add (std::make_unique<juce::Label>());
        auto* component = controlComponents.add (create (spec));

        if (component == nullptr)
            continue;

        window.addAndMakeVisible (component);

        if (spec.type == MiniPlugin::Button || spec.type == MiniPlugin::Toggle)
            continue;

        label->setText (spec.name, juce::dontSendNotification);
        label->setJustificationType (juce::Justification::centred);
        label->setFont (juce::Font (11.0f, spec.type == MiniPlugin::Wheel ? juce::Font::bold : juce::Font::plain));
        if (spec.type == MiniPlugin::Wheel)
            label->setColour (juce::Label::textColourId, juce::Colour (128, 128, 128));
        // An attached label joins its component's parent by itself, so it needs no
        // addAndMakeVisible() of its own.
        label->attachToComponent (component, false);
        label->setVisible (true);
    }
}

// The grid serves only records with all four bounds at -1; a position other than -1, -1 is taken
// as it stands. With five columns, index 7 falls in row 1, column 2: a dial goes to 175, 150 and a
// button, which has no label above it, to 170, 130.
juce::Rectangle<int> MiniPluginControls::boundsFor (const ControlSpec& spec, int index)
{
    const auto& b = spec.bounds;

    if (!(b.x == -1 && b.y == -1))
        return { b.x, b.y, b.width, b.height };

    if (!spec.isAutoSized())
        return { -1, -1, b.width, b.height };

    const int row = index / gridColumns, column = index % gridColumns;

    if (spec.type == MiniPlugin::Button || spec.type == MiniPlugin::Toggle)
        return { 75 * column + 20, 120 * row + 10, 60, 20 };

    if (spec.type == MiniPlugin::Menu)
        return { 75 * column + 20, 120 * row + 30, 60, 20 };

    return { 75 * column + 25, 120 * row + 30, 50, 80 };
}

int MiniPluginControls::place()
{
    // The walk ends at the first slot without a component, as it does in mirror().
    for (int j = 0; j < controlComponents.size() && controlComponents[j] != nullptr; ++j)
    {
        const auto bounds = boundsFor (specs.getReference (j), j);
        controlComponents[j]->setBounds (bounds);

        // Set after the component, which would otherwise move its attached label again.
        labels[j]->setBounds (bounds.getX() - 20, bounds.getY() - 20, bounds.getWidth() + 40, 20);
    }

    return bottomExtent();
}

// Reads the components' actual bounds, so it is meaningful after place(). A dial in grid row 1
// ends at 230 and the minimum of 260 holds; one in row 2 ends at 350.
int MiniPluginControls::bottomExtent() const
{
    // Wide arithmetic: a record may hold any bounds at all.
    juce::int64 bottom = minimumBottom;

    for (auto* c : controlComponents)
        if (c != nullptr)
            bottom = juce::jmax (bottom, (juce::int64) c->getY() + c->getHeight());

    return (int) juce::jmin (bottom, (juce::int64) std::numeric_limits<int>::max() / 2);
}

int MiniPluginControls::indexOf (const juce::Component* c) const
{
    return c == nullptr ? -1 : controlComponents.indexOf (c);
}

void MiniPluginControls::mirror()
{
    const juce::ScopedValueSetter<bool> guard (mirroring, true);

    for (int j = 0; j < controlComponents.size() && controlComponents[j] != nullptr; ++j)
    {
        // NaN leaves the control showing what it had.
        const auto v = target.getParameterValue (j);
        if (std::isnan (v))
            continue;

        auto* c = controlComponents[j];

        switch (specs.getReference (j).type)
        {
            case MiniPlugin::Button: static_cast<juce::Button*> (c)->setState (juce::Button::buttonNormal); break;
            case MiniPlugin::Toggle:
            {
                // With a notification: the host and the mini plugin hear the value again.
                const juce::ScopedValueSetter<bool> passOn (mirroring, false);
                // JUCE notifies only if the state really changes, so an unchanged toggle sends
                // nothing. Any value but 0 counts as on: 0.5 switches an unlit toggle on and goes
                // back out as 1.
                static_cast<juce::Button*> (c)->setToggleState (v != 0.0f, juce::sendNotification);
                break;
            }
            case MiniPlugin::Menu:
                static_cast<juce::ComboBox*> (c)->setSelectedId ((int) (v + 1.0f), juce::dontSendNotification);
                break;
            case MiniPlugin::Wheel:
                // A wheel on its way back to rest is left alone, or the processor's value would
                // interrupt the movement.
                if (!static_cast<Wheel*> (c)->isSpringingBack())
                    static_cast<juce::Slider*> (c)->setValue (v, juce::dontSendNotification);
                break;
            default: static_cast<juce::Slider*> (c)->setValue (v, juce::dontSendNotification); break;
        }
    }
}

void MiniPluginControls::sliderValueChanged (juce::Slider* slider)
{
    const int j = indexOf (slider);
    if (j < 0)
        return;

    const auto value = (float) slider->getValue();
    if (auto* wheel = dynamic_cast<Wheel*> (slider))
        wheel->springBackHeard();

    if (target.isSynth() && specs.getReference (j).type == MiniPlugin::Wheel)
    {
        // The comparison uses the resting value, not the current one, so a wheel keeps its role
        // wherever it is turned. The value then also goes out below as an ordinary parameter.
        if (specs.getReference (j).initial == pitchWheelCentre)
            target.onPitchWheel ((int) value);
        else
            target.onControlChange (modulationController, (int) value);
    }

    target.setParameterNotifyingHost (j, value);
    target.onParameter (j, value);

    if (target.isSynth())
        target.checkFocus();
}

// JUCE also calls this when the pointer enters or leaves, so the same toggle value may be sent
// repeatedly. Momentary buttons are ignored here; hold() reports them.
void MiniPluginControls::buttonStateChanged (juce::Button* button)
{
    const int j = indexOf (button);
    if (j < 0 || mirroring)
        return;

    if (specs.getReference (j).type == MiniPlugin::Toggle)
    {
        const float value = button->getToggleState() ? 1.0f : 0.0f;
        target.setParameterNotifyingHost (j, value);
        target.onParameter (j, value);
    }
}

void MiniPluginControls::buttonClicked (juce::Button* button)
{
    const int j = indexOf (button);
    if (j < 0)
        return;

    // A momentary button clicked from the keyboard (Return) is pressed and let go at once; a click
    // of the mouse comes while the press is still held, and its release follows.
    if (specs.getReference (j).type == MiniPlugin::Button && !pressed[j])
    {
        hold (j, true);
        hold (j, false);
    }
    target.checkFocus();
}

int MiniPluginControls::momentaryIndexOf (const juce::Component* c) const
{
    const int j = indexOf (c);
    return j >= 0 && specs.getReference (j).type == MiniPlugin::Button ? j : -1;
}

// Sends one call per real change, so a repeated press or release is dropped. Unlike the other
// controls, a momentary button goes to the mini plugin's control function alone and not to the
// host.
void MiniPluginControls::hold (int j, bool down)
{
    if (down == pressed[j])
        return;
    pressed.set (j, down);
    target.onParameter (j, down ? 1.0f : 0.0f);
}

void MiniPluginControls::mouseDown (const juce::MouseEvent& e)
{
    if (const int j = momentaryIndexOf (e.eventComponent); j >= 0)
        hold (j, true);
}

void MiniPluginControls::mouseUp (const juce::MouseEvent& e)
{
    if (const int j = momentaryIndexOf (e.eventComponent); j >= 0)
    {
        hold (j, false);
        // A press held past a tick, which shows the button unpressed again, ends in no click.
        target.checkFocus();
    }
}

void MiniPluginControls::comboBoxChanged (juce::ComboBox* box)
{
    // Id 0 means that nothing is selected and would otherwise go out as option -1.
    const int j = indexOf (box);
    if (j < 0 || box->getSelectedId() == 0)
        return;

    const auto index = (float) (box->getSelectedId() - 1);
    target.setParameterNotifyingHost (j, index);
    target.onParameter (j, index);
}
