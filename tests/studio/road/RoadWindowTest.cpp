#include "platform/PluginBundle.h"
#include "plugin/HostParameter.h"
#include "studio/pane/Component.h"
#include "vorla/Graph.h"
#include "window/PluginAudioProcessorEditor.h"
#include "window/settings/Settings.h"

#include "tests/studio/TemporaryFolder.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/window/desktop/Desktop.h"

#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <cstdlib>
#include <functional>

namespace
{
using namespace Desktop;

/** One road: a build, a language and the lines a user types into the template. */
struct Road
{
    const char* name;
    IPlugin::Type type;
    const char* button;  // in the New Project dialog
    const char* tab;     // the editor tab whose file holds the sound
    const char* marker;  // the template's line after which the user types
    const char* quieter; // a line that takes the sound down to a quarter
    const char* print;   // a line that writes to the console
    const char* thrower; // a line that throws
    int moved;           // the control that the user turns
};

const Road roads[] = {
    { "EffectVorla", IPlugin::Effect, "Vorla", "Fuzz.k", "right += mix * darkRight;",
      "left = 0.25 * left; right = 0.25 * right;", "debug.print (\"%s\", TEXT);", "if (left > 0.1) throw 1;", 3 },
    { "EffectCpp", IPlugin::Effect, "C++", "Fuzz.cpp", "outputs[1][i] = right + mix * darkRight;",
      "outputs[0][i] *= 0.25f; outputs[1][i] *= 0.25f;", "vorla::debug.print (\"%s\", TEXT);",
      "if (left > 0.1f) throw 1;", 3 },
    { "SynthVorla", IPlugin::Synth, "Vorla", "Fuzz.k", "right = out;", "left = 0.25 * left; right = 0.25 * right;",
      "debug.print (\"%s\", TEXT);", "throw 1;", 2 },
    { "SynthCpp", IPlugin::Synth, "C++", "FuzzNote.cpp", "channels[1][i] = out;",
      "channels[0][i] *= 0.25f; channels[1][i] *= 0.25f;", "vorla::debug.print (\"%s\", TEXT);", "throw 1;", 2 },
};

void PrintTo (const Road& road, std::ostream* os) { *os << road.name; }

/** Sends the window an event that it ignores. Events that the X library has already read from the
    server, while some other call waited for a reply, wait in its queue until more data arrives;
    the window's loop only looks when the connection has something new. A user's next small
    movement of the mouse does that; xdotool's exact events make no such movement. */
void pulse (juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;
    static Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = (Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    e.xclient.message_type = XInternAtom (display, "VEMO_TEST_PULSE", False);
    e.xclient.format = 32;
    XSendEvent (display, e.xclient.window, False, NoEventMask, &e);
    XFlush (display);
}

/** Runs the message loop until the condition holds, for at most 20 s, waking the window now and
    then (see pulse); returns the condition. */
template <typename Condition>
bool waitFor (juce::Component& window, Condition condition)
{
    for (int i = 0; i < 4000 && !condition(); ++i)
    {
        if (i % 20 == 0)
            pulse (window);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return condition();
}

template <typename Type>
Type* find (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child))
            return found;
        if (auto* deeper = find<Type> (*child))
            return deeper;
    }
    return nullptr;
}

juce::TextButton* findButton (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
            return b;
        if (auto* deeper = findButton (*child, text))
            return deeper;
    }
    return nullptr;
}

/** Answers a modal box as a person would, from inside its modal loop, where the test's own code
    does not run until the box has gone: the pointer is placed from the box's own window, wherever
    the window manager has put it by then. */
class ModalAnswer : protected juce::Timer
{
protected:
    ModalAnswer() { startTimer (20); }

    /** The modal box once it shows, or null; while the pointer or the keys of the last step are
        still on their way, null as well. */
    juce::AlertWindow* showingBox()
    {
        auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        if (box == nullptr || !box->isShowing() || box->getPeer() == nullptr)
            return nullptr;
        pulse (*box);
        if (keys != nullptr && keys->isRunning())
            return nullptr;
        return box;
    }

    void clickOn (juce::AlertWindow& box, juce::Component& c)
    {
        auto args = at (box.getLocalPoint (&c, c.getLocalBounds().getCentre()), box.getPeer());
        args.removeString ("--sync"); // see pointerTo
        args.addArray ({ "click", "1" });
        start (args);
    }

    void start (const juce::StringArray& args)
    {
        juce::StringArray command ("xdotool");
        command.addArray (args);
        keys = std::make_unique<juce::ChildProcess>();
        keys->start (command, 0);
    }

    std::unique_ptr<juce::ChildProcess> keys;
};

/** Answers the New Project dialog: clicks into the field, types the name on the keyboard and
    clicks the language's button. */
class DialogAnswer : private ModalAnswer
{
public:
    DialogAnswer (juce::String nameToType, juce::String buttonToClick)
        : name (std::move (nameToType))
        , button (std::move (buttonToClick))
    {
    }

    juce::String title;
    bool done = false;

private:
    // Each step waits for what the one before it did to have arrived: the field focused by the
    // click, the name typed.
    void timerCallback() override
    {
        auto* box = showingBox();
        if (box == nullptr)
            return;
        auto* field = box->getTextEditor ("text");
        if (field == nullptr)
            return;
        title = box->getName();
        if (!field->hasKeyboardFocus (false))
            clickOn (*box, *field);
        else if (field->getText().isEmpty())
            start ({ "type", "--delay", "20", name });
        else if (field->getText() == name)
        {
            clickOn (*box, *findButton (*box, button));
            done = true;
            stopTimer();
        }
    }

    juce::String name, button;
};

/** Whether the screen, as the X server shows it, shows the component as it paints itself: most
    of its pixels match. */
bool isOnScreen (juce::Component& c)
{
    // The X server refuses to read outside the screen, and the client library ends the program.
    const auto area = c.getScreenBounds();
    if (area.isEmpty() || !juce::Desktop::getInstance().getDisplays().getTotalBounds (false).contains (area))
        return false;
    const auto drawn = c.createComponentSnapshot (c.getLocalBounds());
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    auto* screen = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                              (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap);
    int same = 0;
    if (screen != nullptr)
    {
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto p = XGetPixel (screen, x, y);
                const auto d = drawn.getPixelAt (x, y);
                same += std::abs ((int) ((p >> 16) & 255) - d.getRed()) < 8
                                && std::abs ((int) ((p >> 8) & 255) - d.getGreen()) < 8
                                && std::abs ((int) (p & 255) - d.getBlue()) < 8
                            ? 1
                            : 0;
            }
        XDestroyImage (screen);
    }
    XCloseDisplay (display);
    return same > area.getWidth() * area.getHeight() * 9 / 10;
}

/** Closes each message box with its button once the screen shows it, and keeps its title and text
    as its reader hears them ("ERROR. Can't copy file"). */
class MessageBoxAnswer : private ModalAnswer
{
public:
    /** Called while a box shows, before it is closed. */
    std::function<void()> onShown;
    juce::StringArray seen;

private:
    void timerCallback() override
    {
        auto* box = showingBox();
        if (box == nullptr || box == answered || !Desktop::isPlaced (*box) || !isOnScreen (*box))
            return;
        auto* button = find<juce::TextButton> (*box);
        if (button == nullptr)
            return;
        seen.add (box->getDescription());
        if (onShown)
            onShown();
        answered = box;
        clickOn (*box, *button);
    }

    juce::Component::SafePointer<juce::AlertWindow> answered;
};

/** A new user: an empty home, the deliverable's bundle with its own Resources (starter archive,
    templates, example material) and the default mini plugins beside it, and the real window in
    a host's frame. */
class RoadWindowTest : public testing::TestWithParam<Road>
{
protected:
    void SetUp() override
    {
        const auto& road = GetParam();
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        ::setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
        ASSERT_FALSE (projectRoot().exists());

        const juce::String deliverable = road.type == IPlugin::Synth ? "Orvane" : "Tuvane";
        const juce::File built (VEMO_PLUGINS_DIR);
        const auto bundle = plugins.getFile().getChildFile (deliverable + ".vst3");
        ASSERT_TRUE (built.getChildFile (deliverable + ".vst3/Contents/Resources")
                         .copyDirectoryTo (bundle.getChildFile ("Contents/Resources")));
        for (auto name : { "MyEffect.dylib", "MySynth.dylib" })
            built.getChildFile (name).copyFileTo (plugins.getFile().getChildFile (name));
        PluginBundle::useBundleAt (bundle);

        processor = std::make_unique<PluginAudioProcessor> (road.type);
        HostParameter::addAllTo (*processor);
        processor->setEditorFactory (PluginAudioProcessorEditor::create);
        processor->prepareToPlay (44100.0, 64);

        frame = std::make_unique<HostFrame> (processor->createEditorIfNeeded(), juce::Point<int> (10, 10));
        window = dynamic_cast<PluginAudioProcessorEditor*> (frame->getContentComponent());
        ASSERT_NE (window, nullptr);
        ASSERT_TRUE (waitFor (*frame, [&] { return window->hasStarted() && frame->getPeer() != nullptr; }));
        window->setSize (900, 300);
        studio = find<Code::Component> (window->getStudio());
        auto& pages = window->getTabs();
        settings = find<Settings> (*pages.getTabContentComponent (pages.getTabNames().indexOf ("Settings")));
        ASSERT_NE (studio, nullptr);
        ASSERT_NE (settings, nullptr);
    }

    void TearDown() override
    {
        frame = nullptr;
        processor = nullptr;
        PluginBundle::useBundleAt ({});
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
    }

    static juce::File projectRoot()
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Vorla Projects");
    }

    /** With VEMO_SNAPSHOT_DIR set, keeps a picture of the screen there, to look at. */
    void snapshot (const juce::String& stage)
    {
        const auto dir = juce::SystemStats::getEnvironmentVariable ("VEMO_SNAPSHOT_DIR", {});
        if (dir.isEmpty())
            return;
        settle();
        run ({ "import", "-window", "root",
               juce::File (dir)
                   .getChildFile (juce::String (GetParam().name) + "-" + stage + ".png")
                   .getFullPathName() });
    }

    /** Lets the window paint what has changed. */
    static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (100); }

    /** The pointer moved to a point of the screen. Not with --sync: that waits for a motion, and
        a move to where the pointer already is makes none, so it would wait for good. The server
        handles what follows the move in order, so a click or a press lands at the new place. */
    static juce::StringArray pointerTo (juce::Point<int> p)
    {
        return { "mousemove", juce::String (p.x), juce::String (p.y) };
    }

    /** A click in the middle of the component. */
    static void clickOn (juce::Component& c)
    {
        auto args = pointerTo (c.getScreenBounds().getCentre());
        args.addArray ({ "click", "1" });
        xdotool (args);
    }

    /** A press, a move and a release, as a hand turns a dial. */
    static void dragBy (juce::Component& c, juce::Point<int> by)
    {
        const auto from = c.getScreenBounds().getCentre();
        auto args = pointerTo (from);
        args.addArray ({ "mousedown", "1" });
        args.addArray (pointerTo (from + by / 2));
        args.addArray (pointerTo (from + by));
        args.addArray ({ "mouseup", "1" });
        xdotool (args);
    }

    void clickTab (TabbedComponent_& tabs, const juce::String& name)
    {
        const int index = tabs.getTabNames().indexOf (name);
        ASSERT_GE (index, 0) << name;
        clickOn (*tabs.getTabbedButtonBar().getTabButton (index));
        ASSERT_TRUE (waitFor (*frame, [&] { return tabs.getCurrentTabIndex() == index; }));
    }

    Code::Editor& editorOf (const juce::String& tab)
    {
        auto& tabs = studio->getTabs();
        clickTab (tabs, tab);
        return *dynamic_cast<Code::Editor*> (tabs.getCurrentContentComponent());
    }

    /** In the editor of that tab, puts the caret at the end of the line that holds the text, with
        the keys a user would press; returns the line's number, counted from 1. */
    int goToEndOf (Code::Editor& editor, const juce::String& text)
    {
        auto& document = editor.getDocument();
        int line = 0;
        while (line < document.getNumLines() && !document.getLine (line).contains (text))
            ++line;
        EXPECT_LT (line, document.getNumLines()) << text;
        clickOn (editor);
        xdotool ({ "key", "ctrl+Home" });
        if (line > 0)
            xdotool ({ "key", "--repeat", juce::String (line), "--delay", "5", "Down" });
        xdotool ({ "key", "End" });
        EXPECT_TRUE (waitFor (*frame, [&] { return editor.getCaretPos().getLineNumber() == line; }));
        return line + 1;
    }

    void typeLine (const juce::String& text)
    {
        xdotool ({ "key", "Return" });
        xdotool ({ "type", "--delay", "10", text });
    }

    /** Clicks Build, or presses Cmd+B in the editor, and waits until the build has ended, its
        closing message included. */
    void build (bool withKeys = false)
    {
        if (withKeys)
            xdotool ({ "key", "ctrl+b" });
        else
            clickOn (studio->getButton ("Build"));
        ASSERT_TRUE (waitFor (*frame, [&] { return studio->getBuilder() != nullptr || studio->errors(); }));
        for (int i = 0; i < 24 && studio->getBuilder() != nullptr; ++i)
            waitFor (*frame, [&] { return studio->getBuilder() == nullptr; });
        ASSERT_EQ (studio->getBuilder(), nullptr);
    }

    juce::AudioBuffer<float>& block (bool noteOn = false)
    {
        const float input = GetParam().type == IPlugin::Synth ? 0.0f : 0.5f;
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), input, buffer.getNumSamples());
        juce::MidiBuffer midi;
        if (noteOn)
            midi.addEvent (juce::MidiMessage::noteOn (1, 69, 1.0f), 0);
        processor->processBlock (buffer, midi);
        return buffer;
    }

    /** What the user hears: the effect's first sample of a block of 0.5, or the loudest sample of
        the synth's first 1024 samples of an A, started from silence. */
    float level()
    {
        if (GetParam().type == IPlugin::Effect)
            return block().getSample (0, 0);
        juce::MidiBuffer off;
        off.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        processor->processBlock (buffer, off);
        for (int i = 0; i < 20000 && buffer.getMagnitude (0, buffer.getNumSamples()) > 1.0e-5f; ++i)
            block();
        float peak = block (true).getMagnitude (0, buffer.getNumSamples());
        for (int i = 1; i < 16; ++i)
            peak = juce::jmax (peak, block().getMagnitude (0, buffer.getNumSamples()));
        return peak;
    }

    /** Opens the studio with the window's own button and makes the project Fuzz with "+" on the
        Settings page, answering its dialog with the keyboard and the road's language button. */
    void createProject()
    {
        clickOn (window->getEditButton());
        ASSERT_TRUE (waitFor (*frame, [&] { return window->getStudio().isShowing(); }));
        clickTab (window->getTabs(), "Settings");
        DialogAnswer answer ("Fuzz", GetParam().button);
        clickOn (settings->plus);
        ASSERT_TRUE (
            waitFor (*frame, [&] { return answer.done && studio->getTabs().getTabNames().contains (GetParam().tab); }));
        EXPECT_EQ (answer.title, "New Project");
    }

    /** The template's file text with a line put in after the marker. */
    juce::String withLine (const juce::String& source, const juce::String& line)
    {
        const juce::String marker (GetParam().marker);
        const int at = source.indexOf (marker) + marker.length();
        return source.substring (0, at) + "\n" + line + source.substring (at);
    }

    TemporaryFolder home{ "home" }, plugins{ "plugins" };
    juce::String previousHome;
    std::unique_ptr<PluginAudioProcessor> processor;
    std::unique_ptr<HostFrame> frame;
    PluginAudioProcessorEditor* window = nullptr;
    Code::Component* studio = nullptr;
    Settings* settings = nullptr;
    juce::AudioBuffer<float> buffer{ 2, 64 };
};

TEST_P (RoadWindowTest, ANewUserCreatesBuildsHearsMendsAndDecoratesAProject)
{
    const auto& road = GetParam();

    // The studio opens from the window's own button, and "+" on the Settings page asks for a name.
    createProject();
    const auto src = projectRoot().getChildFile ("src");
    EXPECT_TRUE (src.getChildFile (road.tab).existsAsFile());
    EXPECT_EQ (settings->projectBox.getText(), "Fuzz");
    snapshot ("1-created");

    // Build: the template's sound, which the first build of the project already makes.
    build();
    ASSERT_EQ (studio->getStatusBar().getText(), "") << studio->getConsole().getView().getText();
    ASSERT_TRUE (window->isPluginLoaded());
    const float before = level();
    EXPECT_GT (before, 0.1f);

    // The user turns a dial, types a line that makes it quieter and builds: the sound changes and
    // the dial keeps its place.
    auto* dial = dynamic_cast<juce::Slider*> (window->getControls().component (road.moved));
    ASSERT_NE (dial, nullptr);
    const double initial = dial->getValue();
    dragBy (*dial, { 0, -30 });
    // The drag has ended once the window has seen the button go up.
    ASSERT_TRUE (waitFor (
        *frame, [&]
        { return dial->getValue() != initial && !juce::Desktop::getInstance().getMainMouseSource().isDragging(); }));
    const float turned = window->getParameters()->controls[road.moved].value;
    EXPECT_NEAR (turned, (float) dial->getValue(), 1.0e-4f);

    auto& editor = editorOf (road.tab);
    const int edited = goToEndOf (editor, road.marker) + 1;
    typeLine (road.quieter);
    ASSERT_TRUE (waitFor (*frame, [&] { return editor.getDocument().getLine (edited - 1).contains (road.quieter); }));
    build();
    ASSERT_EQ (studio->getStatusBar().getText(), "") << studio->getConsole().getView().getText();
    EXPECT_NEAR (level(), 0.25f * before, 0.02f * before);
    auto* rebuiltDial = dynamic_cast<juce::Slider*> (window->getControls().component (road.moved));
    ASSERT_NE (rebuiltDial, nullptr);
    EXPECT_FLOAT_EQ (window->getParameters()->controls[road.moved].value, turned);
    EXPECT_NEAR (rebuiltDial->getValue(), turned, 1.0e-4);
    snapshot ("2-edited");

    // A syntax error: its line in red in "Errors", in view below the compiler's chatter, while the
    // old mini plugin plays on.
    goToEndOf (editor, road.quieter);
    typeLine ("this is not code");
    build();
    EXPECT_EQ (studio->getStatusBar().getText(), "Compiling plugin... failed.");
    ASSERT_TRUE (studio->errors());
    EXPECT_EQ (studio->getTabs().getTabNames()[studio->getTabs().getCurrentTabIndex()], "Errors");
    auto& view = studio->getConsole().getView();
    const auto errorLine = juce::String (road.tab) + ":" + juce::String (edited + 1) + ":";
    EXPECT_TRUE (view.getText().contains (errorLine)) << view.getText();
    EXPECT_TRUE (view.getText().contains (" -v") || view.getText().contains ("clang version"));
    EXPECT_TRUE (window->isPluginLoaded());
    EXPECT_NEAR (level(), 0.25f * before, 0.02f * before);
    {
        // The first error line is in view, and so is all that follows it, up to the last line.
        const auto text = view.getText();
        const int errorAt = text.indexOf (": error: ");
        EXPECT_GE (view.getTextBounds ({ errorAt, errorAt + 1 }).getBounds().getY(), 0);
        const int last = text.trimEnd().length() - 1;
        EXPECT_LE (view.getTextBounds ({ last, last + 1 }).getBounds().getBottom(), view.getHeight());

        // Seen: the view shows red text where the first error line is.
        settle();
        const auto shot = view.createComponentSnapshot (view.getLocalBounds());
        int red = 0;
        for (int y = 0; y < shot.getHeight(); ++y)
            for (int x = 0; x < shot.getWidth(); ++x)
                if (const auto p = shot.getPixelAt (x, y); p.getRed() > 150 && p.getGreen() < 60 && p.getBlue() < 60)
                    ++red;
        EXPECT_GT (red, 20);
    }
    snapshot ("3-error");

    // Mending it builds, from the keyboard, and the errors go.
    auto& mended = editorOf (road.tab);
    goToEndOf (mended, "this is not code");
    xdotool ({ "key", "shift+Home", "BackSpace" });
    ASSERT_TRUE (waitFor (*frame, [&] { return !mended.getDocument().getAllContent().contains ("this is not code"); }));
    build (true);
    EXPECT_EQ (studio->getStatusBar().getText(), "");
    EXPECT_FALSE (studio->errors());
    EXPECT_NEAR (level(), 0.25f * before, 0.02f * before);

    // What the mini plugin prints reaches "Output" through the processor.
    auto& source = mended.getDocument();
    const auto mendedText = source.getAllContent();
    juce::String print (road.print);
    source.replaceAllContent (withLine (mendedText, print.replace ("TEXT", "\"hello from Fuzz\\n\"")));
    build();
    ASSERT_EQ (studio->getStatusBar().getText(), "") << studio->getConsole().getView().getText();
    ASSERT_TRUE (waitFor (*frame,
                          [&]
                          {
                              level();
                              return studio->getConsole().getView().getText().contains ("hello from Fuzz");
                          }));
    EXPECT_EQ (studio->getTabs().getTabNames()[studio->getTabs().getCurrentTabIndex()], "Output");
    snapshot ("4-output");

    // A flood is switched off.
    source.replaceAllContent (withLine (mendedText, "for (int n = 0; n < 100; ++n) "
                                                        + print.replace ("TEXT", "\"flood flood flood flood flood\"")));
    build();
    ASSERT_TRUE (waitFor (*frame,
                          [&]
                          {
                              level();
                              return !studio->getConsole().outputEnabled;
                          }));
    const auto flooded = studio->getConsole().getView().getText();
    EXPECT_TRUE (flooded.endsWith (Code::Console::tooMuchText) || flooded.endsWith (Code::Console::tooManyOutputs)
                 || flooded.endsWith (Code::Console::tooSlow))
        << flooded.getLastCharacters (200);

    // A mini plugin that throws: "Plugin Crashed." and bypassed.
    source.replaceAllContent (withLine (mendedText, road.thrower));
    build();
    ASSERT_TRUE (window->isPluginLoaded());
    ASSERT_TRUE (waitFor (*frame,
                          [&]
                          {
                              level();
                              return studio->getStatusBar().getText() == "Plugin Crashed.";
                          }));
    EXPECT_TRUE (processor->suspended.load());
    // Bypassed: the effect is no longer called, so with no example playing the block is silent;
    // the synth's notes are skipped while the code stands. Nothing reaches the host either way.
    const float bypassed = level();
    if (road.type == IPlugin::Effect)
    {
        EXPECT_EQ (bypassed, 0.0f);
    }
    snapshot ("5-crashed");

    // The mini plugin's plot shows over the right half of the editor once it sends points.
    EXPECT_FALSE (studio->getPlot().isVisible());
    auto graph = std::make_unique<vorla::Graph>();
    for (int i = 0; i < 10; ++i)
        graph->data[0].add ({ (double) i, (double) (i * i) });
    graph->updated = true;
    window->showGraph (*graph);
    ASSERT_TRUE (waitFor (*frame, [&] { return studio->getPlot().isVisible(); }));
    EXPECT_GT (studio->getPlot().getX(), studio->getWidth() / 2 - 1);
    snapshot ("6-plot");

    // Loading a mini plugin takes the old one's plot away.
    ASSERT_TRUE (window->loadMiniPlugin ("Fuzz", true));
    EXPECT_FALSE (studio->getPlot().isVisible());
    EXPECT_EQ (studio->getPlot().getCopy().data[0].count, 0);

    // A dropped picture shows on the "Background" tab.
    juce::Image picture (juce::Image::RGB, 120, 80, true);
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::orange);
    }
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (picture, png);
    const auto file = plugins.getFile().getChildFile ("picture.png");
    file.replaceWithData (png.getData(), png.getDataSize());
    ASSERT_TRUE (window->isInterestedInFileDrag ({ file.getFullPathName() }));
    window->filesDropped ({ file.getFullPathName() }, 10, 10);
    clickTab (studio->getTabs(), "Background");
    auto* background = studio->getBackgroundEditor();
    ASSERT_NE (background, nullptr);
    ASSERT_TRUE (waitFor (*frame, [&] { return background->isShowing(); }));
    const auto shot = background->createComponentSnapshot (background->getLocalBounds());
    EXPECT_EQ (shot.getPixelAt (20, 20), juce::Colours::orange);
    snapshot ("7-background");
}

INSTANTIATE_TEST_SUITE_P (BothBuildsBothLanguages, RoadWindowTest, testing::ValuesIn (roads),
                          [] (const testing::TestParamInfo<Road>& info) { return std::string (info.param.name); });

/** The completion popup of the studio's own editor, driven by the keyboard in a new project of
    each language. */
class CompletionWindowTest : public RoadWindowTest
{
protected:
    static juce::StringArray rows (Code::AutoComplete& popup)
    {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator i (popup); i.next();)
            texts.add ((i.getItem().isSectionHeader ? "# " : "") + i.getItem().text);
        return texts;
    }

    static int functions (const juce::StringArray& shown, const juce::String& start)
    {
        int n = 0;
        for (auto& row : shown)
            n += row.startsWith (start) ? 1 : 0;
        return n;
    }
};

TEST_P (CompletionWindowTest, MembersNarrowWidenInsertOverloadsAndSayWhyNot)
{
    createProject();
    auto& editor = editorOf (GetParam().tab);
    auto& popup = editor.getAutoComplete();
    const auto line = [&] { return editor.getCaretPos().getLineText().trim(); };

    // A full stop after an object opens its members.
    goToEndOf (editor, GetParam().marker);
    typeLine ("lineLeft");
    xdotool ({ "type", "." });
    ASSERT_TRUE (waitFor (*frame, [&] { return popup.window != nullptr && functions (rows (popup), "read") > 0; }))
        << rows (popup).joinIntoString (" | ");
    const auto all = rows (popup);
    EXPECT_GT (functions (all, "write"), 0) << all.joinIntoString (" | ");
    snapshot ("completion-1-members");

    // Letters narrow them; Backspace widens them again.
    xdotool ({ "type", "re" });
    ASSERT_TRUE (waitFor (*frame, [&] { return popup.getPrefix() == "re"; })) << line();
    EXPECT_EQ (line(), "lineLeft.re");
    EXPECT_EQ (functions (rows (popup), "write"), 0);
    EXPECT_GT (functions (rows (popup), "read"), 0);
    snapshot ("completion-2-narrowed");
    xdotool ({ "key", "BackSpace" });
    ASSERT_TRUE (waitFor (*frame, [&] { return popup.getPrefix() == "r" && popup.window != nullptr; })) << line();
    xdotool ({ "key", "BackSpace" });
    ASSERT_TRUE (waitFor (*frame, [&] { return line() == "lineLeft." && popup.window != nullptr; })) << line();
    EXPECT_EQ (popup.getPrefix(), "");
    EXPECT_TRUE (waitFor (*frame, [&] { return functions (rows (popup), "write") > 0; }))
        << rows (popup).joinIntoString (" | ");

    // Choosing a function inserts it and offers its overloads.
    xdotool ({ "type", "rea" });
    ASSERT_TRUE (waitFor (*frame, [&] { return popup.getPrefix() == "rea"; }));
    xdotool ({ "key", "Down", "Return" });
    ASSERT_TRUE (waitFor (*frame,
                          [&]
                          {
                              return line() == "lineLeft.read("
                                     && popup.getContext() == Code::CompletionContext::ArgumentList
                                     && popup.window != nullptr;
                          }))
        << line();
    const auto overloads = rows (popup);
    EXPECT_GT (functions (overloads, "read("), 0) << overloads.joinIntoString (" | ");
    EXPECT_FALSE (overloads.joinIntoString ("|").contains ("# ")) << overloads.joinIntoString (" | ");
    snapshot ("completion-3-overloads");
    xdotool ({ "key", "Escape" });
    ASSERT_TRUE (waitFor (*frame, [&] { return popup.window == nullptr; }));
    xdotool ({ "type", "delay);" });
    ASSERT_TRUE (waitFor (*frame, [&] { return line() == "lineLeft.read(delay);"; })) << line();

    // A broken source: no suggestions, and why.
    typeLine ("nothingHere");
    xdotool ({ "type", "." });
    ASSERT_TRUE (waitFor (*frame, [&] { return popup.window != nullptr; }));
    const auto none = rows (popup);
    ASSERT_EQ (none.size(), 1) << none.joinIntoString (" | ");
    EXPECT_TRUE (none[0].startsWith ("# No suggestions (")) << none[0];
    EXPECT_TRUE (none[0].contains ("undeclared identifier 'nothingHere'")) << none[0];
    EXPECT_TRUE (none[0].endsWith (").")) << none[0];
    snapshot ("completion-4-broken");
    xdotool ({ "key", "Escape" });
    ASSERT_TRUE (waitFor (*frame, [&] { return popup.window == nullptr; }));
}

INSTANTIATE_TEST_SUITE_P (BothLanguages, CompletionWindowTest, testing::Values (roads[0], roads[1]),
                          [] (const testing::TestParamInfo<Road>& info) { return std::string (info.param.name); });
/** The studio's buttons and plot as the window shows them, in a new project of each build. */
class StudioWindowTest : public RoadWindowTest
{
protected:
    /** The mean colour of a part of a picture. */
    static juce::Colour mean (const juce::Image& image, juce::Rectangle<int> area)
    {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x, ++n)
            {
                const auto p = image.getPixelAt (x, y);
                r += p.getRed();
                g += p.getGreen();
                b += p.getBlue();
            }
        n = juce::jmax (1, n);
        return juce::Colour ((juce::uint8) (r / n), (juce::uint8) (g / n), (juce::uint8) (b / n));
    }

    /** The face of a studio button beside its caption, as the screen shows it. */
    static juce::Colour face (juce::Button& button) { return mean (onScreen (button), { 3, 4, 5, 12 }); }

    static bool blue (juce::Colour c) { return c.getBlue() > c.getRed() + 40; }
    static bool grey (juce::Colour c) { return std::abs (c.getBlue() - c.getRed()) < 12; }

    /** Waits until the screen shows a part of the window as a fresh paint of it does, all but
        fewer than `limit` pixels; returns how many pixels differ in the end. */
    int differingFromFreshPaint (juce::Rectangle<int> area, int limit)
    {
        int differing = 0;
        waitFor (*frame,
                 [&]
                 {
                     differing = differingPixels (onScreen (*window, area), window->createComponentSnapshot (area));
                     return differing < limit;
                 });
        return differing;
    }

    /** The button's face once the screen shows the button as the window paints it now. */
    juce::Colour drawn (juce::Button& button)
    {
        EXPECT_LT (differingFromFreshPaint (window->getLocalArea (&button, button.getLocalBounds()), 10), 10)
            << "the screen never showed the button as it is now";
        return face (button);
    }

    /** Waits until the screen shows the button's face in that state. */
    bool shows (juce::Button& button, bool (*state) (juce::Colour))
    {
        return waitFor (*frame, [&] { return state (face (button)); });
    }

    /** Lets the running build go on and waits until it has ended. */
    void finishBuild()
    {
        window->startTimer (50);
        for (int i = 0; i < 24 && studio->getBuilder() != nullptr; ++i)
            waitFor (*frame, [&] { return studio->getBuilder() == nullptr; });
        ASSERT_EQ (studio->getBuilder(), nullptr);
    }
};

TEST_P (StudioWindowTest, BuildIsOnUntilItsBuildEndsAndGrownControlsLeaveNoGhost)
{
    createProject();
    build();
    ASSERT_EQ (studio->getStatusBar().getText(), "") << studio->getConsole().getView().getText();
    const int bottomBefore = window->getControls().bottomExtent();

    // Eight more dials: the controls grow, and the transport row moves down below them.
    auto& document = editorOf (GetParam().tab).getDocument();
    juce::String dials;
    for (int i = 0; i < 8; ++i)
        dials << "    Dial extra" << i << " { \"Extra " << i << "\", 0.0, 1.0, 0.5 };\n";
    const auto text = document.getAllContent();
    const int at = text.indexOf ("public:\n") + 8;
    ASSERT_GT (at, 8);
    document.replaceAllContent (text.substring (0, at) + dials + text.substring (at));

    // The window's timer, which advances a build step by step, stands still while the keys are
    // pressed and the button clicked: each build is held where it is.
    auto& button = studio->getButton ("Build");
    ASSERT_TRUE (shows (button, grey));
    const auto stepOn = [&]
    {
        window->startTimer (50);
        return waitFor (*frame,
                        [&]
                        {
                            if (studio->getBuilder() == nullptr || studio->getBuilder()->getTask() < 0)
                                return false;
                            window->stopTimer();
                            return true;
                        });
    };
    const auto pressKeys = [&]
    {
        window->stopTimer();
        xdotool ({ "key", "ctrl+b" });
        return waitFor (*frame, [&] { return studio->getBuilder() != nullptr && studio->getBuilder()->getTask() < 0; });
    };

    // Cmd+B builds without lighting the button.
    clickOn (editorOf (GetParam().tab));
    ASSERT_TRUE (pressKeys());
    EXPECT_FALSE (button.getToggleState());
    EXPECT_TRUE (grey (drawn (button))) << face (button).toString();

    // A click while it is off replaces that build with its own and lights the button.
    ASSERT_TRUE (stepOn());
    Desktop::click (button);
    ASSERT_NE (studio->getBuilder(), nullptr);
    EXPECT_LT (studio->getBuilder()->getTask(), 0) << "the click left the running build alone";
    EXPECT_TRUE (button.getToggleState());
    EXPECT_TRUE (blue (drawn (button))) << face (button).toString();

    // A second click while it is on starts nothing, and the button stays on.
    ASSERT_TRUE (stepOn());
    Desktop::click (button);
    ASSERT_NE (studio->getBuilder(), nullptr);
    EXPECT_GE (studio->getBuilder()->getTask(), 0) << "the click started another build";
    EXPECT_TRUE (button.getToggleState());
    EXPECT_TRUE (blue (drawn (button))) << face (button).toString();

    // Cmd+B now replaces the running build; the button stays on until the build ends.
    ASSERT_TRUE (stepOn());
    ASSERT_TRUE (pressKeys());
    EXPECT_TRUE (blue (drawn (button))) << face (button).toString();

    finishBuild();
    ASSERT_EQ (studio->getStatusBar().getText(), "") << studio->getConsole().getView().getText();
    EXPECT_TRUE (shows (button, grey)) << face (button).toString();
    snapshot ("build-grown");

    // Where the transport panel was, the screen shows what a fresh paint of the window shows.
    const int bottomAfter = window->getControls().bottomExtent();
    ASSERT_GT (bottomAfter, bottomBefore + 30);
    const auto oldPanel =
        juce::Rectangle<int> (8, bottomBefore - 20, 384, 60).getIntersection (window->getLocalBounds());
    const int differing = differingFromFreshPaint (oldPanel, 20);
    EXPECT_LT (differing, 20) << differing << " pixels of " << oldPanel.toString()
                              << " still show what was there before the build";
}

TEST_P (StudioWindowTest, ThePlotsCrossTakesItOffTheScreenUntilNewDataComes)
{
    createProject();
    build();
    ASSERT_EQ (studio->getStatusBar().getText(), "") << studio->getConsole().getView().getText();
    editorOf (GetParam().tab);

    auto& plot = studio->getPlot();
    const auto send = [&] (int points)
    {
        auto graph = std::make_unique<vorla::Graph>();
        for (int i = 0; i < points; ++i)
            graph->data[0].add ({ (double) i, (double) (i * i) });
        graph->updated = true;
        window->showGraph (*graph);
    };
    const juce::Colour card (0xfffff8d0);
    const auto cardPixels = [&] (juce::Rectangle<int> area)
    {
        const auto shown = onScreen (*window, area);
        int n = 0;
        for (int y = 0; y < shown.getHeight(); ++y)
            for (int x = 0; x < shown.getWidth(); ++x)
                n += shown.getPixelAt (x, y) == card ? 1 : 0;
        return n;
    };

    send (10);
    ASSERT_TRUE (waitFor (*frame, [&] { return plot.isShowing(); }));
    const auto area = window->getLocalArea (&plot, plot.getLocalBounds());
    ASSERT_TRUE (waitFor (*frame, [&] { return cardPixels (area) > area.getWidth() * area.getHeight() / 2; }));

    // The cross at the top-right corner takes the plot off the screen.
    Desktop::click (plot, juce::Point<int> (plot.getWidth() - 17, 17));
    EXPECT_TRUE (waitFor (*frame, [&] { return !plot.isShowing() && cardPixels (area) == 0; }))
        << cardPixels (area) << " pixels of the card still show";
    snapshot ("plot-closed");

    // New data brings it back.
    send (20);
    EXPECT_TRUE (waitFor (*frame, [&] { return plot.isShowing() && cardPixels (area) > 0; }));
}

TEST_P (StudioWindowTest, EditAndHelpActWhenPressedAndOnceForAClick)
{
    // "Edit C++" opens the studio while the mouse button is still down.
    auto& edit = window->getEditButton();
    {
        SeenEvents seen (edit);
        moveTo (edit, edit.getLocalBounds().getCentre(), seen);
        press (seen);
        EXPECT_TRUE (waitFor (*frame, [&] { return window->getStudio().isShowing(); }));
        release (seen);
    }
    ASSERT_TRUE (waitFor (*frame, [&] { return window->getStudio().isShowing(); }));
    EXPECT_TRUE (edit.getToggleState());

    // "Help" shows the help beside the sources on the press, and keeps it after the release.
    auto& help = studio->getButton ("Help");
    auto& browser = studio->getHelp();
    {
        SeenEvents seen (help);
        moveTo (help, help.getLocalBounds().getCentre(), seen);
        press (seen);
        EXPECT_TRUE (waitFor (*frame, [&] { return browser.isShowing(); }));
        release (seen);
    }
    settle();
    EXPECT_TRUE (browser.isShowing());
    EXPECT_TRUE (help.getToggleState());
    EXPECT_LT (studio->getTabs().getWidth(), studio->getWidth());
    snapshot ("help-pressed");

    // A whole click acts once: the help goes, and the studio with a click on "Edit C++".
    Desktop::click (help);
    EXPECT_TRUE (waitFor (*frame, [&] { return !browser.isShowing(); }));
    settle();
    EXPECT_FALSE (browser.isShowing());
    EXPECT_FALSE (help.getToggleState());
    Desktop::click (edit);
    EXPECT_TRUE (waitFor (*frame, [&] { return !window->getStudio().isShowing(); }));
    settle();
    EXPECT_FALSE (window->getStudio().isShowing());
    EXPECT_FALSE (edit.getToggleState());
}

INSTANTIATE_TEST_SUITE_P (BothBuilds, StudioWindowTest, testing::Values (roads[0], roads[2]),
                          [] (const testing::TestParamInfo<Road>& info) { return std::string (info.param.name); });

} // namespace

namespace
{
/** The road with the bundle and its mini plugins in a folder that the user may not write, as when
    they are installed for every user. Root, whom the permissions do not stop, runs each test again
    in a child that they do stop, and opens no window of its own. */
class UnwritableFolderWindowTest : public RoadWindowTest
{
protected:
    void SetUp() override
    {
        if (!OrdinaryUser::ignoresPermissions())
            RoadWindowTest::SetUp();
    }

    void TearDown() override
    {
        if (!OrdinaryUser::ignoresPermissions())
            RoadWindowTest::TearDown();
    }

    /** Every file of a folder with its text, by name. */
    static juce::StringPairArray contents (const juce::File& folder)
    {
        juce::StringPairArray files;
        for (auto& f : folder.findChildFiles (juce::File::findFiles, false))
            files.set (f.getFileName(), f.loadFileAsString());
        return files;
    }
};

TEST_P (UnwritableFolderWindowTest, ABuildThatCannotBeInstalledSaysSoAndKeepsTheSourcesAndTheOldLibrary)
{
    if (OrdinaryUser::ignoresPermissions())
        return OrdinaryUser::runCurrentTest();
    const auto& road = GetParam();

    // The first build is installed while the folder may still be written.
    createProject();
    build();
    ASSERT_EQ (studio->getStatusBar().getText(), "") << studio->getConsole().getView().getText();
    const float before = level();
    EXPECT_GT (before, 0.1f);

    const auto installed = plugins.getFile().getChildFile ("Fuzz.dylib");
    juce::MemoryBlock oldLibrary;
    ASSERT_TRUE (installed.loadFileAsData (oldLibrary));
    const auto pluginFiles = plugins.getFile().findChildFiles (juce::File::findFilesAndDirectories, false);
    const OrdinaryUser::UnwritableFolder unwritable (plugins.getFile());
    ASSERT_FALSE (unwritable.canWrite());

    // A quieter sound, built: the box says the copy failed, and a click on its button closes it.
    auto& editor = editorOf (road.tab);
    editor.getDocument().replaceAllContent (withLine (editor.getDocument().getAllContent(), road.quieter));
    const auto src = projectRoot().getChildFile ("src");
    auto sources = contents (src);
    sources.set (road.tab, editor.getDocument().getAllContent()); // the build saves it first
    MessageBoxAnswer answer;
    answer.onShown = [&]
    {
        const auto dir = juce::SystemStats::getEnvironmentVariable ("VEMO_SNAPSHOT_DIR", {});
        juce::ChildProcess shot;
        if (dir.isNotEmpty()
            && shot.start (
                { "import", "-window", "root",
                  juce::File (dir).getChildFile (juce::String (road.name) + "-unwritable.png").getFullPathName() }))
            shot.waitForProcessToFinish (10000);
    };
    build();
    EXPECT_EQ (answer.seen.joinIntoString (" | "), "ERROR. Can't copy file");
    EXPECT_EQ (studio->getStatusBar().getText(), "Reloading plugin... failed.");
    {
        // "Errors" shows why, below the compiler's chatter, in view.
        auto& view = studio->getConsole().getView();
        const auto text = view.getText().trimEnd();
        EXPECT_TRUE (text.endsWith ("could not be copied to " + plugins.getFile().getFullPathName() + ".")) << text;
        const int last = text.length() - 1;
        EXPECT_GE (view.getTextBounds ({ last, last + 1 }).getBounds().getY(), 0);
        EXPECT_LE (view.getTextBounds ({ last, last + 1 }).getBounds().getBottom(), view.getHeight());
    }

    // The sources are as saved, the old library is whole, still loaded and heard, and the folder
    // holds what it held.
    EXPECT_EQ (contents (src), sources);
    juce::MemoryBlock library;
    ASSERT_TRUE (installed.loadFileAsData (library));
    EXPECT_TRUE (library == oldLibrary);
    EXPECT_EQ (plugins.getFile().findChildFiles (juce::File::findFilesAndDirectories, false), pluginFiles);
    ASSERT_TRUE (window->isPluginLoaded());
    EXPECT_NEAR (level(), before, 0.02f * before);
}

INSTANTIATE_TEST_SUITE_P (BothBuilds, UnwritableFolderWindowTest, testing::Values (roads[0], roads[2]),
                          [] (const testing::TestParamInfo<Road>& info) { return std::string (info.param.name); });
} // namespace
