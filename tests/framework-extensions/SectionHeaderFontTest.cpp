#include "framework-extensions/SectionHeaderFont.h"

#include "tests/framework-extensions/OfferedFamily.h"

#include <gtest/gtest.h>

namespace
{
TEST (SectionHeaderFont, IsTheBoldFaceOfTheFamilyTheSystemDrawsForArial)
{
    const auto family = familyOfferedFor ("Arial:bold");
    ASSERT_TRUE (family.isNotEmpty()) << "fc-match offers nothing for Arial";

    // The framework found the face in a file of that family and weight, rather than falling back
    // to its regular default face.
    const auto header = Framework::sectionHeaderFont (12.0f);
    const auto face = header.getTypefacePtr();
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face->getName(), family);
    EXPECT_EQ (face->getStyle(), "Bold");
}
} // namespace
