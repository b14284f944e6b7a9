/*
 * Checks that replacing the function pointer CppTokeniserFunctions::isReservedKeyword changes
 * which words the C++ tokeniser reports as keywords. tokenType runs the tokeniser on a text and
 * returns the type of its first token. The pointer is shared by the whole program, so a test
 * installs its function through Replace, whose destructor puts the framework's own back.
 */
#include <juce_gui_extra/juce_gui_extra.h>

#include <gtest/gtest.h>

namespace
{
using Functions = juce::CppTokeniserFunctions;

int tokenType (const juce::String& word)
{
    juce::CodeDocument doc;
    doc.replaceAllContent (word);
    juce::CodeDocument::Iterator source (doc);
    juce::CPlusPlusCodeTokeniser tokeniser;
    return tokeniser.readNextToken (source);
}

constexpr int keyword = juce::CPlusPlusCodeTokeniser::tokenType_keyword;
constexpr int identifier = juce::CPlusPlusCodeTokeniser::tokenType_identifier;

// What the replacement saw, so that the length rule can be checked.
juce::StringArray asked;
juce::Array<int> askedLengths;

bool everythingIsAKeyword (juce::String::CharPointerType token, int length)
{
    // Builds the string up to the terminator and not from length, so asked shows where the token
    // really ends.
    asked.add (juce::String (token));
    askedLengths.add (length);
    return true;
}

bool signalIsAKeyword (juce::String::CharPointerType token, int length)
{
    // Compares the whole word, so "signals" does not match.
    return juce::String (token) == "signal" || Functions::isKeyword (token, length);
}

/** Puts the framework's own test back, whatever the test did. */
struct Replace
{
    explicit Replace (decltype (Functions::isReservedKeyword) test) { Functions::isReservedKeyword = test; }
    ~Replace() { Functions::isReservedKeyword = Functions::isKeyword; }
};

TEST (KeywordTest, StartsAsTheFrameworksCppTest)
{
    EXPECT_EQ (Functions::isReservedKeyword, &Functions::isKeyword);
    EXPECT_EQ (tokenType ("while"), keyword);
    EXPECT_EQ (tokenType ("signal"), identifier);
}

TEST (KeywordTest, AReplacementColoursEveryTokeniser)
{
    Replace replaced (signalIsAKeyword);
    EXPECT_EQ (tokenType ("signal"), keyword);
    EXPECT_EQ (tokenType ("while"), keyword) << "falls back on the framework's test";
    EXPECT_EQ (tokenType ("signals"), identifier);
}

TEST (KeywordTest, OnlyIdentifiersOfTwoToSixteenCharactersAreAsked)
{
    Replace replaced (everythingIsAKeyword);
    asked.clear();
    askedLengths.clear();

    const juce::String sixteen = "abcdefghijklmnop", seventeen = sixteen + "q";
    // The replacement says yes to everything, so the identifier type here proves that it was not
    // asked about 1 or 17 characters.
    EXPECT_EQ (tokenType ("x"), identifier);
    EXPECT_EQ (tokenType (seventeen), identifier);
    EXPECT_EQ (tokenType ("ab"), keyword);
    EXPECT_EQ (tokenType (sixteen + " tail"), keyword);

    EXPECT_EQ (asked, (juce::StringArray{ "ab", sixteen })) << "the token ends where the identifier does";
    EXPECT_EQ (askedLengths, (juce::Array<int>{ 2, 16 }));
}
} // namespace
