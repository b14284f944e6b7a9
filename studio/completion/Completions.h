#pragma once

#include "studio/completion/Completion.h"

namespace Code
{
/** All records of one completion request, sorted, and the choice of those offered. */
class Completions
{
public:
    /** Fills one record per libclang result and marks overloads, in libclang's order; then sorts. */
    void assign (const CXCodeCompleteResults&);

    /** The records worth offering in this context. For ArgumentList every overload is kept, and
        those weaker than the strongest of their name are marked Hidden. */
    std::vector<Completion> prune (CompletionContext) const;

    const std::vector<Completion>& records() const noexcept { return all; }
    std::vector<Completion>& records() noexcept { return all; }

private:
    std::vector<Completion> all;
};

/** Marks Hidden every record whose name does not begin with prefix (case-sensitive). */
void hideNotStartingWith (std::vector<Completion>&, const juce::String& prefix);
} // namespace Code
