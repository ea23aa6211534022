// The kind table against the items the factory makes: what a row says of a kind is what the kind's class
// does, so the windows that ask the table and the model that asks the item agree.
#include "model/items/KindTraits.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

namespace
{

TEST(KindTraits, EveryRowAgreesWithTheItemTheFactoryMakes)
{
    for (const EQuestionType kind : kQuestionTypes)
    {
        SCOPED_TRACE(QuestionTypeCode(kind));
        const SKindTraits& t = KindTraitsOf(kind);
        const std::unique_ptr<CBaseItem> item = MakeItemOfKind(kind);
        ASSERT_TRUE(item);
        EXPECT_EQ(t.kind, kind);
        EXPECT_EQ(item->GetQuestionType(), t.kind);
        EXPECT_EQ(item->IsTypedAnswer(), t.typedAnswer);
        EXPECT_TRUE(t.typedAnswer || !t.oneLineAnswer);
        EXPECT_EQ(item->HasUnits(), t.units);
        EXPECT_EQ(item->GetCalculated() != nullptr, t.formulaAnswers);
        EXPECT_EQ(item->GetMatching() != nullptr, t.pairs);
        EXPECT_EQ(item->GetMultipleChoice() || item->GetTrueFalse() || item->GetMatching(), t.choiceTable);
        EXPECT_EQ(item->IsAvailableInPhase(PhaseNumber(EPhase::Test)), !t.editOnly);
        EXPECT_EQ(item->IsAvailableInPhase(PhaseNumber(EPhase::Flash)), !t.editOnly);
        EXPECT_TRUE(item->IsAvailableInPhase(PhaseNumber(EPhase::Edit)));
    }
}

TEST(KindTraits, NamesMenuItemsAndListPicturesAreOneForEachKind)
{
    std::set<std::string_view> names;
    std::set<std::pair<std::string_view, std::uint32_t>> pictures;
    for (const EQuestionType kind : kQuestionTypes)
    {
        const SKindTraits& t = KindTraitsOf(kind);
        for (const std::string_view name : {t.name, t.newMenuItem, t.duplicateMenuItem, t.convertMenuItem})
        {
            EXPECT_FALSE(name.empty()) << QuestionTypeCode(kind);
            EXPECT_TRUE(names.insert(name).second) << name;
        }
        EXPECT_TRUE(pictures.insert({t.listLetters, t.listColour}).second) << t.listLetters;
        EXPECT_LE(t.listLetters.size(), 2u) << t.listLetters;
    }
}

TEST(KindTraits, OnlyTheStoredCodesAreKinds)
{
    EXPECT_FALSE(QuestionTypeFromCode(0));
    EXPECT_FALSE(QuestionTypeFromCode(QuestionTypeCode(kLastQuestionType) + 1));
    EXPECT_FALSE(QuestionTypeFromCode(-1));
    // Every kind comes back from its code, and the kinds' rows follow the codes.
    for (std::size_t i = 0; i < kQuestionTypes.size(); ++i)
    {
        EXPECT_EQ(QuestionTypeFromCode(QuestionTypeCode(kQuestionTypes[i])), kQuestionTypes[i]);
        EXPECT_EQ(QuestionTypeIndex(kQuestionTypes[i]), i);
    }
    // The codes stored in books.
    EXPECT_EQ(QuestionTypeCode(EQuestionType::qtMultipleChoice), 1);
    EXPECT_EQ(QuestionTypeCode(EQuestionType::qtEmbedded), 10);
}

} // namespace
