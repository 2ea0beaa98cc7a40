/*
 * Pins down how a list of shared items is cut into pages: which ids land in SelectableObjects,
 * what the "1 / 3" label says, and when callbacks and item updates fire. MakeItems numbers the
 * items from 0, so an id doubles as a position in the unsorted list, and Visible reads the current
 * page back as ids. Page indexes are zero-based in Page and SetPage but one-based in the label.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/PageSelectionContext.h"

namespace {

class Item : public pryl::UpdatedContext {
public:
    explicit Item(int id) : Id(id) {}
    void Update(float elapsed) override {
        ++Updates;
        LastElapsed = elapsed;
    }
    int Id;
    int Updates = 0;
    // Starts at -1 so that an item never updated differs from one updated with zero seconds.
    float LastElapsed = -1;
};

using Pages = pryl::PageSelectionContext<Item>;

std::vector<std::shared_ptr<Item>> MakeItems(int n) {
    std::vector<std::shared_ptr<Item>> items;
    for (int i = 0; i < n; ++i) items.push_back(std::make_shared<Item>(i));
    return items;
}

std::vector<int> Visible(const Pages& pages) {
    std::vector<int> ids;
    for (const auto& item : pages.SelectableObjects) ids.push_back(item->Id);
    return ids;
}

TEST(PageSelectionContext, TwelveItemsInPagesOfFiveWrapAround) {
    Pages pages(MakeItems(12), 5, nullptr);
    EXPECT_EQ(pages.PageSelect.Get(), "1 / 3");
    EXPECT_TRUE(pages.PagingDisplayed.Get());
    EXPECT_EQ(Visible(pages), (std::vector<int>{0, 1, 2, 3, 4}));

    int nextCalls = 0;
    pages.OnNextPage = [&] { ++nextCalls; };
    pages.NextPageCommand.Invoke();
    EXPECT_EQ(pages.PageSelect.Get(), "2 / 3");
    pages.NextPage();
    EXPECT_EQ(pages.PageSelect.Get(), "3 / 3");
    // The third page begins at 2 * 5 = 10, which leaves two of the twelve items.
    EXPECT_EQ(Visible(pages), (std::vector<int>{10, 11}));
    pages.NextPage();
    EXPECT_EQ(pages.PageSelect.Get(), "1 / 3");
    // The command and the two direct calls count alike, and so does the step that wraps from the
    // last page to the first.
    EXPECT_EQ(nextCalls, 3);
}

TEST(PageSelectionContext, PreviousFromTheFirstPageShowsTheLast) {
    Pages pages(MakeItems(12), 5, nullptr);
    int previousCalls = 0;
    pages.OnPreviousPage = [&] { ++previousCalls; };
    pages.PreviousPage();
    EXPECT_EQ(pages.PageSelect.Get(), "3 / 3");
    EXPECT_EQ(previousCalls, 1);
}

TEST(PageSelectionContext, EmptyListsAndAPageSizeOfZeroHaveOnePage) {
    Pages empty({}, 5, nullptr);
    EXPECT_EQ(empty.PageSelect.Get(), "1 / 1");
    EXPECT_FALSE(empty.PagingDisplayed.Get());
    EXPECT_TRUE(empty.SelectableObjects.empty());

    Pages zero(MakeItems(3), 0, nullptr);
    EXPECT_EQ(zero.MaxPage(), 1);
    EXPECT_TRUE(zero.SelectableObjects.empty());
}

TEST(PageSelectionContext, SetPageClampsIntoRange) {
    struct Case {
        int requested;
        const char* label;
    };
    // 10 lands on index 2, the last page, and -1 on index 0; 1 is in range and stays.
    for (Case c : {Case{10, "3 / 3"}, Case{-1, "1 / 3"}, Case{1, "2 / 3"}}) {
        Pages pages(MakeItems(12), 5, nullptr);
        pages.SetPage(c.requested);
        EXPECT_EQ(pages.PageSelect.Get(), c.label) << c.requested;
    }
}

TEST(PageSelectionContext, EachItemShownIsUpdatedOnceWithZeroSeconds) {
    auto items = MakeItems(7);
    Pages pages(items, 5, nullptr);
    // Building the first page has already updated items 0 to 4; items 5 and 6 wait until their
    // page is shown.
    EXPECT_EQ(items[0]->Updates, 1);
    EXPECT_EQ(items[0]->LastElapsed, 0.0f);
    EXPECT_EQ(items[6]->Updates, 0);
    pages.NextPage();
    EXPECT_EQ(items[6]->Updates, 1);
    EXPECT_EQ(items[0]->Updates, 1);
    pages.UpdateObjects();
    EXPECT_EQ(items[6]->Updates, 2);
}

TEST(PageSelectionContext, SortsWithItsComparisonAndRecountsPagesOnAdd) {
    auto byIdDescending = [](const std::shared_ptr<Item>& a, const std::shared_ptr<Item>& b) { return a->Id > b->Id; };
    Pages pages(MakeItems(5), 5, byIdDescending);
    EXPECT_EQ(Visible(pages), (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_FALSE(pages.PagingDisplayed.Get());

    int changes = 0;
    pages.OnPageChanged = [&] { ++changes; };
    pages.AddObject(std::make_shared<Item>(9));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pages.PageSelect.Get(), "1 / 2");
    EXPECT_EQ(Visible(pages).front(), 9);
}

TEST(PageSelectionContext, AShrunkListLeavesThePageBeyondTheItemsEmpty) {
    Pages pages(MakeItems(12), 5, nullptr);
    pages.SetPage(2);
    pages.AllObjects.resize(4);
    // Four items fit on one page, yet the index stays at 2, whose slice would start at item 10.
    pages.UpdateMaxPage();
    EXPECT_EQ(pages.Page(), 2);
    EXPECT_TRUE(pages.SelectableObjects.empty());
    pages.NextPage();  // the page was beyond the last one: back to the first
    EXPECT_EQ(Visible(pages), (std::vector<int>{0, 1, 2, 3}));
}

TEST(PageSelectionContext, ANewPageSizeWaitsForTheNextPageCount) {
    Pages pages(MakeItems(12), 5, nullptr);
    pages.SetPageSize(4);
    EXPECT_EQ(pages.PageSelect.Get(), "1 / 3");
    EXPECT_EQ(Visible(pages).size(), 4u);
    // Twelve items need three pages at size 5 and at size 4. Thirteen tell the sizes apart: 13 / 4
    // rounds up to 4, 13 / 5 to 3.
    pages.AddObjects(MakeItems(1));
    EXPECT_EQ(pages.PageSelect.Get(), "1 / 4");
}

}  // namespace
