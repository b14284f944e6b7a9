#include "engine/ProcessorWatcher.h"
#include "tests/framework-extensions/Wait.h"
#include "tests/studio/ProjectFixture.h"
#include "vorla/Graph.h"
#include "window/studio/StudioPart.h"

#include <gtest/gtest.h>

namespace
{
/** The parts of the plug-in window that the studio's road passes through, joined as the window
    joins them: the Settings page, the studio, the window's side of the studio, its 50 ms timer and
    the file drop. */
class RoadWindow : public juce::AudioProcessorEditor,
                   public ProcessorWatcher,
                   public juce::FileDragAndDropTarget,
                   private juce::ComboBox::Listener,
                   private juce::Button::Listener,
                   private juce::Timer
{
public:
    explicit RoadWindow (PluginAudioProcessor& p)
        : juce::AudioProcessorEditor (p)
    {
        addAndMakeVisible (part.settings);
        addAndMakeVisible (part.studio);
        setSize (900, 320);
        startTimer (50);
    }

    ~RoadWindow() override { stopTimer(); }

    void resized() override
    {
        part.settings.setBounds (0, 0, 230, getHeight());
        part.studio.setBounds (240, 0, getWidth() - 240, getHeight());
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }

    // ProcessorWatcher
    void setParameters (MiniPlugin::Parameters* table) override { shown = table; }
    int getDisplayFlags() const override { return 0; }
    void showSamples (const juce::AudioBuffer<float>&, const float*, int, double) override {}
    void showGraph (vorla::Graph& graph) override { part.showGraph (graph); }
    void showConsoleText (const char* text) override { part.showConsoleText (text); }
    void setPlaybackState (bool) override {}
    void aboutToClose() override { part.host.unloadMiniPlugin(); }

    bool isInterestedInFileDrag (const juce::StringArray& files) override
    {
        return StudioHost::isInterestedInFileDrag (files);
    }
    void filesDropped (const juce::StringArray& files, int x, int y) override { part.host.filesDropped (files, x, y); }

    MiniPlugin::Parameters* shown = nullptr;
    StudioPart part{ dynamic_cast<PluginAudioProcessor&> (processor), [this] (MiniPlugin::Parameters* t) { shown = t; },
                     [this] { return shown; }, this, this };
    Code::Template<5>& project = part.project;
    StudioHost& host = part.host;
    Code::Component& studio = part.studio;
    Settings& page = part.settings;

private:
    void comboBoxChanged (juce::ComboBox* b) override { part.comboBoxChanged (b); }
    void buttonClicked (juce::Button* b) override { part.buttonClicked (b); }
    void timerCallback() override { part.tick(); }
};

/** A new user with an empty home: the starter archive and the templates come from the bundle. */
class RoadTest : public ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        const juce::File kit (juce::String (VEMO_SOURCE_DIR) + "/tests/studio/road-kit");
        const juce::File vorla (juce::String (VEMO_SOURCE_DIR) + "/vorla");
        for (auto name : { "MyEffect.cpp", "MyEffect.h" })
            writeTemplate (name, kit.getChildFile ("templates").getChildFile (name).loadFileAsString());
        std::vector<std::pair<juce::String, juce::String>> archive;
        for (auto name : { "Kit.h", "include.cpp" })
            archive.push_back ({ juce::String ("include/") + name,
                                 kit.getChildFile ("include").getChildFile (name).loadFileAsString() });
        for (auto name : { "Console.h", "Lock.h", "MiniPluginLayout.h" })
            archive.push_back ({ juce::String ("include/") + name, vorla.getChildFile (name).loadFileAsString() });
        writeArchive (archive);
        ASSERT_FALSE (root().exists());

        processor = std::make_unique<PluginAudioProcessor> (IPlugin::Effect);
        processor->setEditorFactory ([] (PluginAudioProcessor& p) { return new RoadWindow (p); });
        processor->prepareToPlay (44100.0, 64);
        window.reset (dynamic_cast<RoadWindow*> (processor->createEditorIfNeeded()));
        ASSERT_NE (window, nullptr);
        window->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        window->setVisible (true);
    }

    void TearDown() override
    {
        if (window != nullptr)
        {
            processor->editorClosing (window.get());
            window.reset();
        }
        processor.reset();
        ProjectFixture::TearDown();
    }

    /** One block of a constant 1.0 through the processor; the first output sample. */
    float play()
    {
        juce::AudioBuffer<float> buffer (2, 64);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0f, 64);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        return buffer.getSample (0, 0);
    }

    /** Types the new source into the editor's document and presses Build; waits for the end. */
    bool build (const juce::String& header)
    {
        window->project.sources[1].document.replaceAllContent (header);
        auto& button = window->studio.getButton ("Build");
        pressDown (button);

        return waitUntil ([&] { return window->studio.getBuilder() == nullptr; }, 120000);
    }

    static void pressDown (juce::Button& button)
    {
        // The studio acts when the button goes down, as under a mouse press.
        button.setState (juce::Button::buttonDown);
        button.setState (juce::Button::buttonNormal);
    }

    static juce::String header (const juce::String& tick, const juce::String& extra = {})
    {
        return "#pragma once\n#include \"Kit.h\"\n#include <stdexcept>\n"
               "class Fuzz : public MiniPlugin::Effect\n{\npublic:\n"
               "    Fuzz() { addControl (\"Gain\", 0.0f, 1.0f, 0.5f); }\n"
               "    float tick (float in) override { "
               + extra + tick + " }\n};\n";
    }

    /** Answers the New Project dialog as a person would: types the name and chooses "C++". */
    struct Typist : juce::Timer
    {
        void timerCallback() override
        {
            auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            if (box == nullptr)
                return;
            if (auto* field = box->getTextEditor ("text"))
            {
                seen = box->getName();
                field->setText (name);
                box->exitModalState (2);
            }
            else
                box->exitModalState (0); // a warning box
        }
        juce::String name, seen;
    };

    /** With VEMO_SNAPSHOT_DIR set, keeps a picture of the window there, to look at. */
    void snapshot (const juce::String& name)
    {
        const auto dir = juce::SystemStats::getEnvironmentVariable ("VEMO_SNAPSHOT_DIR", {});
        if (dir.isEmpty())
            return;
        juce::FileOutputStream out (juce::File (dir).getChildFile (name));
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (window->createComponentSnapshot (window->getLocalBounds()), out);
    }

    std::unique_ptr<PluginAudioProcessor> processor;
    std::unique_ptr<RoadWindow> window;
};

TEST_F (RoadTest, ANewUserCreatesBuildsHearsMendsAndDecoratesAnEffect)
{
    auto& studio = window->studio;
    auto& page = window->page;

    // "+" creates a project in the C++ view from the templates, and opens it.
    Typist typist;
    typist.name = "Fuzz";
    typist.startTimer (20);
    page.plus.triggerClick();
    ASSERT_TRUE (waitUntil ([&] { return window->project.name == "Fuzz" && studio.getTabs().getNumTabs() == 2; }));
    typist.stopTimer();
    EXPECT_EQ (typist.seen, "New Project");
    EXPECT_TRUE (src().getChildFile ("Fuzz.cpp").existsAsFile());
    EXPECT_EQ (studio.getTabs().getTabNames(), juce::StringArray ({ "Fuzz.cpp", ".h" }));
    EXPECT_EQ (play(), 1.0f); // nothing loaded yet: the block passes through

    // Build: the template's gain of 0.5 is heard.
    ASSERT_TRUE (build (header ("return in * control (0);")));
    ASSERT_TRUE (window->host.isPluginLoaded()) << studio.getConsole().getView().getText();
    EXPECT_FLOAT_EQ (play(), 0.5f);

    // A control the user moved keeps its value across an edit and a build.
    ASSERT_NE (window->shown, nullptr);
    window->shown->controls[0].value = 0.8f;
    ASSERT_TRUE (build (header ("return 0.5f * in * control (0);")));
    EXPECT_FLOAT_EQ (play(), 0.4f);
    EXPECT_FLOAT_EQ (window->shown->controls[0].value, 0.8f);

    // A syntax error: its line in red in "Errors", while the old mini plugin plays on.
    ASSERT_TRUE (build (header ("return in * 2.0f }")));
    EXPECT_EQ (studio.getStatusBar().getText(), "Compiling plugin... failed.");
    EXPECT_TRUE (studio.errors());
    EXPECT_TRUE (studio.getConsole().getView().getText().contains ("Fuzz.h:"));
    EXPECT_TRUE (studio.getConsole().getView().getText().contains (": error: "));
    EXPECT_FLOAT_EQ (play(), 0.4f);
    snapshot ("road-errors.png");

    // Mending it builds.
    ASSERT_TRUE (build (header ("return 0.25f * in;")));
    EXPECT_FALSE (studio.errors());
    EXPECT_FLOAT_EQ (play(), 0.25f);

    // A mini plugin that throws: "Plugin Crashed." and bypassed.
    ASSERT_TRUE (build (header ("return in;", "if (in > 0.0f) throw std::runtime_error (\"boom\"); ")));
    ASSERT_TRUE (window->host.isPluginLoaded());
    play();
    ASSERT_TRUE (waitUntil ([&] { return studio.getStatusBar().getText() == "Plugin Crashed."; }));
    EXPECT_TRUE (processor->suspended.load());
    play(); // bypassed: the mini plugin is not called again, so it cannot crash again
    EXPECT_EQ (processor->getError(), Library::none);

    // Console text handed over by the processor reaches "Output"; a flood is switched off.
    window->showConsoleText ("hello from the mini plugin\n");
    ASSERT_TRUE (waitUntil ([&] { return studio.hasConsole(); }));
    EXPECT_EQ (studio.getTabs().getTabNames()[studio.getTabs().getCurrentTabIndex()], "Output");
    EXPECT_TRUE (studio.getConsole().getView().getText().contains ("hello from the mini plugin"));
    const std::string flood (16384, 'x');
    for (int block = 0; block < 3; ++block)
        window->showConsoleText (flood.c_str());
    ASSERT_TRUE (waitUntil ([&] { return !studio.getConsole().outputEnabled; }));
    EXPECT_TRUE (studio.getConsole().getView().getText().endsWith (Code::Console::tooMuchText));

    // The mini plugin's plot shows over the editor once it sends points.
    EXPECT_FALSE (studio.getPlot().isVisible());
    auto graph = std::make_unique<vorla::Graph>();
    for (int i = 0; i < 10; ++i)
        graph->data[0].add ({ (double) i, (double) (i * i) });
    graph->updated = true;
    window->showGraph (*graph);
    ASSERT_TRUE (waitUntil ([&] { return studio.getPlot().isVisible(); }));
    EXPECT_GT (studio.getPlot().getX(), studio.getWidth() / 2 - 1);

    // Loading a mini plugin takes the old one's plot away.
    ASSERT_TRUE (window->host.loadMiniPlugin ("Fuzz", true));
    EXPECT_FALSE (studio.getPlot().isVisible());
    EXPECT_EQ (studio.getPlot().getCopy().data[0].count, 0);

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
    const int tab = studio.getTabs().getTabNames().indexOf ("Background");
    ASSERT_GE (tab, 0);
    studio.getTabs().setCurrentTabIndex (tab);
    auto* editor = studio.getBackgroundEditor();
    ASSERT_NE (editor, nullptr);
    const auto shot = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_EQ (shot.getPixelAt (20, 20), juce::Colours::orange);

    snapshot ("road.png");
}
} // namespace
