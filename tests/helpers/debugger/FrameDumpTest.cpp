/*
 * Runs a fixture program under liblldb up to a breakpoint found by its source text, and checks how
 * the variables view presents the frame it stopped in. SetUp sends that frame through FrameDump
 * into the stream and from there into the view, so the tests only search the resulting tree of XML
 * elements. Every test launches and kills a process of its own; only the liblldb initialisation is
 * shared.
 */
#include "helpers/debugger/FrameDump.h"
#include "studio/debugger/VariablesComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
/** The fixture program stopped on its marked line by liblldb, as the debugger program stops the
    debug host, and its frame dumped as that program dumps it. */
class FrameDumpTest : public testing::Test
{
protected:
    // The environment is set before liblldb starts up, so that it is in place when the library
    // looks at it. The last argument 0 keeps a value the environment already has.
    static void SetUpTestSuite()
    {
        ::setenv ("LLDB_DEBUGSERVER_PATH", VEMO_LLDB_SERVER, 0);
        ::setenv ("PYTHONPATH", VEMO_LLDB_PYTHONPATH, 0);
        ::setenv ("PYTHONHOME", "/usr", 0);
        lldb::SBDebugger::Initialize();
    }

    void SetUp() override
    {
        debugger = lldb::SBDebugger::Create (false);
        // In synchronous mode LaunchSimple returns only when the process has stopped or ended, so
        // the state can be checked right after it.
        debugger.SetAsync (false);
        target = debugger.CreateTarget (VEMO_FRAMES_FIXTURE);
        ASSERT_TRUE (target.IsValid());
        auto marked =
            target.BreakpointCreateBySourceRegex ("the tests' breakpoint", lldb::SBFileSpec (VEMO_FRAMES_SOURCE));
        // With no location the program would run to its end and leave no frame to dump.
        ASSERT_GT (marked.GetNumLocations(), 0u);
        process = target.LaunchSimple (nullptr, nullptr, nullptr);
        ASSERT_TRUE (process.IsValid());
        ASSERT_EQ (process.GetState(), lldb::eStateStopped);
        FrameDump (*stream).write (process.GetSelectedThread().GetFrameAtIndex (0));
        view.update (*stream);
    }

    void TearDown() override
    {
        // GoogleTest calls this also after an ASSERT in SetUp has failed, when there may be no
        // process yet.
        if (process.IsValid())
            process.Kill();
        lldb::SBDebugger::Destroy (debugger);
    }

    // Searches direct children only and ignores leading "+" and "-" in their names. Returns
    // nullptr when none matches.
    const juce::XmlElement* variable (const juce::XmlElement& parent, const juce::String& name) const
    {
        for (auto* e : parent.getChildIterator())
            if (e->getStringAttribute ("Name").trimCharactersAtStart ("+-") == name)
                return e;
        return nullptr;
    }

    lldb::SBDebugger debugger;
    lldb::SBTarget target;
    lldb::SBProcess process;
    std::unique_ptr<Debug::Variables> stream = std::make_unique<Debug::Variables>();
    Code::VariablesComponent view;
};

TEST_F (FrameDumpTest, APitchAsDeepAsTheDumpGoesReadsAsItsNumberAndTheRestOfTheFrameReadsOn)
{
    const auto* level = variable (view.getRoot(), "deep");
    // The markers count down from 11 in "deep" to 1; after eleven steps inwards, level is the
    // struct whose marker is 0. A missing "inner" ends the loop early and fails the assertion
    // below.
    for (int n = 11; n > 0 && level != nullptr; --n)
    {
        SCOPED_TRACE (n);
        const auto* marker = variable (*level, "marker");
        ASSERT_NE (marker, nullptr);
        EXPECT_EQ (marker->getStringAttribute ("Value"), juce::String (n));
        level = variable (*level, "inner");
    }
    ASSERT_NE (level, nullptr) << "the innermost level is still a member";
    const auto* pitch = variable (*level, "pitch");
    ASSERT_NE (pitch, nullptr);
    EXPECT_EQ (pitch->getStringAttribute ("Value"), "69");
    EXPECT_EQ (pitch->getStringAttribute ("Type"), "Pitch");
    const auto* marker = variable (*level, "marker");
    ASSERT_NE (marker, nullptr) << "the member after the deepest pitch";
    EXPECT_EQ (marker->getStringAttribute ("Value"), "0");

    const auto* after = variable (view.getRoot(), "after");
    ASSERT_NE (after, nullptr);
    EXPECT_EQ (after->getStringAttribute ("Value"), "7");
}

TEST_F (FrameDumpTest, PitchesBeyondTheValueBudgetStillReadAsPitchesAndTheLocalsAfterThemRead)
{
    const auto* pitches = variable (view.getRoot(), "pitches");
    ASSERT_NE (pitches, nullptr);
    // Counting the pitches keeps the loops from passing on an empty tree, where no expectation
    // would run.
    int read = 0;
    for (auto* row : pitches->getChildIterator())
        for (auto* p : row->getChildIterator())
        {
            EXPECT_EQ (p->getStringAttribute ("Value"), "60")
                << row->getStringAttribute ("Name") << p->getStringAttribute ("Name");
            EXPECT_EQ (p->getStringAttribute ("Type"), "Pitch");
            ++read;
        }
    EXPECT_GT (read, 1000) << "the dump's budget still reaches many of them";

    for (auto [name, value, type] : { std::tuple ("alone", "64", "Pitch"), std::tuple ("after", "7", "int") })
    {
        const auto* e = variable (view.getRoot(), name);
        ASSERT_NE (e, nullptr) << name;
        EXPECT_EQ (e->getStringAttribute ("Value"), value) << name;
        EXPECT_EQ (e->getStringAttribute ("Type"), type) << name;
    }
}
} // namespace
