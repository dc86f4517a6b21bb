/*
 * Loads the page window once for each of five languages and compares its toolbar tooltips with
 * fixed texts. Tooltips are stored by number, so tipOf turns a button's key into its place in
 * kPageToolbarKeys before it looks one up.
 */
#include "frmPage_fixture.h"

#include "cp1252.h"

#include <algorithm>

namespace pagewintest {
namespace {

// The tooltips the window numbers from the shipped infobulles.ini, for the
// buttons around the blank gap that is numbered too.
struct ShippedTips {
    const char *language;
    const char *back;
    const char *quit;
    const char *previous;
    const char *next;
};

const ShippedTips kShippedTips[] = {
    {"FR", "Retour", "Quitter", "Planche précédente", "Planche suivante"},
    {"GB", "Back", "Quit", "Previous page", "Next page"},
    {"DE", "Zurück", "Beenden", "Vorige Tafel", "Nächste Tafel"},
    {"IT", "Indietro", "Esci", "Tavola precedente", "Tavola successiva"},
    {"ES", "Atrás", "Salir", "Lámina anterior", "Lámina siguiente"},
};

// Gives an empty string for a number without a tooltip. The stored text is converted from cp1252
// because the expected texts, accents included, are UTF-8.
std::string tipOf(const FakePageToolbar &toolbar, const std::string &key)
{
    const auto &keys = orva::kPageToolbarKeys;
    const auto at = std::find(keys.begin(), keys.end(), key);
    // Numbers start at 1 and count the blank gap: the key at index 2 has tooltip 3.
    const int n = int(at - keys.begin()) + 1;
    return toolbar.tips.count(n) ? platform::cp1252ToUtf8(toolbar.tips.at(n)) : std::string();
}

TEST_F(PageWindowTest, ShippedTooltipsNameEveryButtonInEveryLanguage)
{
    for (const ShippedTips &row : kShippedTips) {
        SCOPED_TRACE(row.language);
        // Texts left from the previous language must not stand in for missing ones.
        toolbar.tips.clear();
        sub_Declare.Position.Language = row.language;
        form->Load();
        EXPECT_EQ(tipOf(toolbar, "btRetour"), row.back);
        EXPECT_EQ(tipOf(toolbar, "btQuit"), row.quit);
        EXPECT_EQ(tipOf(toolbar, ""), "") << "the blank gap has no tooltip";
        EXPECT_EQ(tipOf(toolbar, "btPgePrev"), row.previous);
        EXPECT_EQ(tipOf(toolbar, "btPgeNext"), row.next);
        // Every button that can be clicked says what it does, each its own text.
        std::set<std::string> texts;
        for (const std::string &key : orva::kPageToolbarKeys)
            if (!key.empty() && !toolbar.placeholders.count(key)) {
                EXPECT_FALSE(tipOf(toolbar, key).empty()) << key;
                // insert reports false for a text already in the set, which exposes two buttons
                // with the same tooltip.
                EXPECT_TRUE(texts.insert(tipOf(toolbar, key)).second) << key << " repeats " << tipOf(toolbar, key);
            }
        form->Unload();
    }
}

} // namespace
} // namespace pagewintest
