/*
 * Checks the fixed-width page code in both directions: Build_Page_Code puts four parts into 13
 * characters, and Parse_Page_Code cuts them out again into sub_Declare.Position. Parsing also
 * looks up CODMOD for the SMOD in the database held by sub_Declare.DbLang, so those tests share a
 * fixture with a small T_SMOD table.
 */
#include "sub_Routines_pagecode.h"

#include "database.h"
#include "sqlite_fixture.h"
#include "sub_Commun_text.h"
#include "sub_Declare.h"
#include "test_paths.h"

#include <gtest/gtest.h>

TEST(BuildPageCode, PlacesEachTrimmedPartAtItsPositions)
{
    struct Case {
        const char *name;
        const char *SMOD, *GRP, *SGRP, *RUB;
        const char *expected;
    };
    // The layout is four characters SMOD, a blank, one GRP, a blank, three SGRP and three RUB.
    // Parts are trimmed, then padded on the right; too long a part loses its end, except RUB,
    // which keeps its last three characters: "1234" gives "234".
    const Case cases[] = {
        {"ShortParts", "A1", "2", "35", "1234", "A1   2 35 234"},
        {"FullParts", "ABCD", "E", "FGH", "IJK", "ABCD E FGHIJK"},
        {"LongPartsCut", "ABCDE", "EF", "FGHI", "XIJK", "ABCD E FGHIJK"},
        {"SurroundingBlanksTrimmed", " A ", " 2 ", " 3 ", " 4 ", "A    2 3  4  "},
        {"EmptyParts", "", "", "", "", "             "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sub_Routines::Build_Page_Code(c.SMOD, c.GRP, c.SGRP, c.RUB), c.expected);
    }
}

class ParsePageCodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        orva::resetDeclare();
        auto path = testsupport::freshDir("ParsePageCode") / "ORVA_FR.MDB";
        testsupport::makeDatabase(path, {"CREATE TABLE T_SMOD (SMOD TEXT COLLATE LATIN1_NOCASE, CODMOD TEXT)",
                                         "INSERT INTO T_SMOD VALUES ('A1', 'M1')",
                                         "INSERT INTO T_SMOD VALUES ('N\"L', NULL)"});
        sub_Declare.DbLang = platform::Database::open(path, platform::OpenMode::ExclusiveReadOnly);
        sub_Declare.Position.Language = "FR";
        // A stale value, so a parse that forgot to set CODMOD would show.
        sub_Declare.Position.CODMOD = "OLD";
    }
    void TearDown() override { orva::resetDeclare(); }
};

TEST_F(ParsePageCodeTest, RoundTripSetsThePositionAndTheModel)
{
    sub_Routines::Parse_Page_Code(sub_Routines::Build_Page_Code("A1", "2", "35", "1234"));
    const auto &pos = sub_Declare.Position;
    EXPECT_EQ(pos.SMOD, "A1");
    EXPECT_EQ(pos.GRP, "2");
    // SGRP keeps its padding blank, while SMOD comes back trimmed.
    EXPECT_EQ(pos.SGRP, "35 ");
    EXPECT_EQ(pos.RUB, "234");
    EXPECT_EQ(pos.CODMOD, "M1");
    EXPECT_EQ(pos.Language, "FR");
}

TEST_F(ParsePageCodeTest, ShortCodesAndMissingModelsGiveEmptyParts)
{
    struct Case {
        const char *code;
        const char *SMOD, *GRP, *SGRP, *RUB, *CODMOD;
    };
    const Case cases[] = {
        {"A1   2 35 2", "A1", "2", "35 ", "2", "M1"},
        {"A1   2 3", "A1", "2", "3", "", "M1"},
        {"A1", "A1", "", "", "", "M1"},
        {"", "", "", "", "", ""},
        {"ZZ   1 001001", "ZZ", "1", "001", "001", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        sub_Routines::Parse_Page_Code(c.code);
        const auto &pos = sub_Declare.Position;
        EXPECT_EQ(pos.SMOD, c.SMOD);
        EXPECT_EQ(pos.GRP, c.GRP);
        EXPECT_EQ(pos.SGRP, c.SGRP);
        EXPECT_EQ(pos.RUB, c.RUB);
        EXPECT_EQ(pos.CODMOD, c.CODMOD);
    }
    sub_Declare.DbLang.reset();
    sub_Routines::Parse_Page_Code("A1   2 35 234");
    EXPECT_EQ(sub_Declare.Position.CODMOD, "");
}

TEST_F(ParsePageCodeTest, NullModelFailsTowardsTheCaller)
{
    // The throw also proves that the quote in the key does not upset the lookup: a row not found
    // would give an empty CODMOD without an error.
    EXPECT_THROW(sub_Routines::Parse_Page_Code("N\"L  1 001001"), platform::VbError);
    // The page's own fields are set before the lookup fails.
    EXPECT_EQ(sub_Declare.Position.SMOD, "N\"L");
    EXPECT_EQ(sub_Declare.Position.RUB, "001");
}
