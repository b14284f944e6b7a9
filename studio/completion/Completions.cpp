/*
 * Turns one set of libclang results into sorted records and picks those the popup may offer.
 * assign marks overloads while the records still stand in libclang's order and sorts them last.
 * prune returns copies, so the Hidden marks it sets do not touch the stored records.
 * hideNotStartingWith adds further Hidden marks to such a list without removing entries.
 */
#include "studio/completion/Completions.h"

#include <algorithm>
#include <unordered_map>

namespace Code
{
namespace
{
    using Kind = Completion::Kind;

    bool isOffered (const Completion& r)
    {
        const auto kind = r.getKind();
        const bool offeredKind = kind == Kind::Variable || kind == Kind::Function || kind == Kind::Operator
                                 || kind == Kind::Constant || kind == Kind::Type;
        return r.isAvailable() && offeredKind && !r.isIgnored();
    }
} // namespace

void Completions::assign (const CXCodeCompleteResults& results)
{
    all.resize (results.NumResults);

    // The first available record of each name; a map keeps this linear for thousands of results.
    std::unordered_map<std::string, size_t> firstOfName;
    firstOfName.reserve (results.NumResults);

    for (unsigned j = 0; j < results.NumResults; ++j)
    {
        auto& record = all[j];
        record.set (results.Results[j].CursorKind, results.Results[j].CompletionString);
        if (!record.isAvailable())
            continue;

        // emplace leaves an existing entry as it is, so each name keeps the index of its first
        // available record. Those indices hold only until the sort below.
        auto [found, inserted] = firstOfName.emplace (record.name.toStdString(), j);
        if (!inserted)
        {
            record.flags |= Completion::Overload;
            all[found->second].flags |= Completion::HasOverloads;
        }
    }

    std::sort (all.begin(), all.end());
}

std::vector<Completion> Completions::prune (CompletionContext context) const
{
    std::vector<Completion> visible;
    std::unordered_map<std::string, unsigned> best;

    for (auto& r : all)
    {
        if (!isOffered (r))
            continue;

        if (context == CompletionContext::ArgumentList)
        {
            visible.push_back (r);
            auto& strongest = best[r.name.toStdString()];
            strongest = strongest == 0 ? r.priority : std::min (strongest, r.priority);
        }
        else if ((r.flags & Completion::Overload) == 0)
        {
            visible.push_back (r);
        }
    }

    // A name's strongest priority is known only after the first pass. The lowest number wins:
    // priorities 50, 34 and 34 hide the first record and leave both others visible.
    if (context == CompletionContext::ArgumentList)
        for (auto& r : visible)
            if (r.priority > best[r.name.toStdString()])
                r.flags |= Completion::Hidden;

    return visible;
}

void hideNotStartingWith (std::vector<Completion>& records, const juce::String& prefix)
{
    if (prefix.isEmpty())
        return;
    for (auto& r : records)
        if (!r.name.startsWith (prefix))
            r.flags |= Completion::Hidden;
}
} // namespace Code
