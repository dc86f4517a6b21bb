#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sub_Page {
class WorkSource;
}

// The drawing page window's hidden line list and the routines of the window
// that lay the page's attribute and validity lines into it. Plain objects, so
// the page composition runs without a display; the window holds the one
// instance that frmPage_Lines() returns.

// A list box that is never shown: text items indexed from 0, each with an
// integer item data. An index outside the list makes an operation fail: the
// call returns false (or nullopt) and changes nothing.
class LineList {
public:
    void Clear();
    // Without an index the item goes at the end; with an index up to the item
    // count it is inserted before the item at that index (at the count: at the
    // end). Fails for a negative index or one above the count.
    bool AddItem(const std::string &text, std::optional<int> index = std::nullopt);
    int ListCount() const;
    // The index of the item added last; -1 before any.
    int NewIndex() const;
    std::optional<std::string> List(int index) const;
    bool SetList(int index, const std::string &text);
    std::optional<int32_t> ItemData(int index) const;
    bool SetItemData(int index, int32_t data);

private:
    struct Item {
        std::string text;
        int32_t data = 0;
    };
    bool inRange(int index) const;

    std::vector<Item> m_items;
    int m_newIndex = -1;
};

struct frmPageModel {
    LineList lstLignes;
    int16_t ListBase = 0;

    // Rebuilds lstLignes from the work tables for the page of
    // sub_Declare.Position. IsLibAf true: the page's zone, the lines as HTML
    // joined by "<BR>"; false: a part's zone, the lines as cell rows. On a
    // failure: the error number negated, as text.
    std::string reFormat_ZoneLibaf(bool IsLibAf);
    // The same rebuild of lstLignes without the text made of it; false on a
    // failure, recorded as reFormat_ZoneLibaf records it.
    bool Rebuild_Zone_Lines(bool IsLibAf);
    // The same from the work tables' rows that work gives.
    bool Rebuild_Zone_Lines(bool IsLibAf, sub_Page::WorkSource &work);

    // Lays the validity lines of the T_LIB_VALID rows that query returns into
    // lstLignes, counted from ListBase.
    void Insert_Validity_Lines(const std::string &query, bool reset);
};

// The window's single instance, created on first use.
frmPageModel &frmPage_Lines();

// Back to the state of a newly created window (tests).
void resetFrmPageLines();
