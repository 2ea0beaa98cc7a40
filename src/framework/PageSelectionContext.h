#pragma once
// A long list of screen models shown one page at a time. Paging wraps around
// at both ends; the label reads "page / pages", counted from 1. Each item is
// updated once with 0 s when its page is built. The page is not brought back
// into range when items or the page size change: a page beyond the items
// shows nothing until the page changes.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/binding/Collection.h"
#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace pryl {

template <class T>
class PageSelectionContext : public UpdatedContext {
    static_assert(std::is_base_of_v<UpdatedContext, T>);

public:
    using Item = std::shared_ptr<T>;
    // Answers whether a sorts before b; empty keeps the given order.
    using Comparison = std::function<bool(const Item& a, const Item& b)>;

    engine::binding::Collection<Item> SelectableObjects{this, "SelectableObjects"};
    engine::binding::Property<std::string> PageSelect{this, "PageSelect"};
    engine::binding::Property<bool> PagingDisplayed{this, "PagingDisplayed", false};
    engine::binding::Command NextPageCommand{this, "NextPage", [this] { NextPage(); }};
    engine::binding::Command PreviousPageCommand{this, "PreviousPage", [this] { PreviousPage(); }};

    std::vector<Item> AllObjects;
    std::function<void()> OnPageChanged;
    std::function<void()> OnNextPage;
    std::function<void()> OnPreviousPage;

    PageSelectionContext(std::vector<Item> allObjects, int pageSize, Comparison comparison)
        : AllObjects(std::move(allObjects)), comparison(std::move(comparison)), pageSize(pageSize) {
        UpdateMaxPage();
    }

    void Update(float) override {}

    int Page() const { return page; }
    int MaxPage() const { return maxPage; }
    int PageSize() const { return pageSize; }

    // The page count is recomputed only by the next UpdateMaxPage.
    void SetPageSize(int size) {
        pageSize = size;
        pageChanged();
    }
    void AddObject(Item obj) {
        AllObjects.push_back(std::move(obj));
        UpdateMaxPage();
    }
    void AddObjects(const std::vector<Item>& objects) {
        AllObjects.insert(AllObjects.end(), objects.begin(), objects.end());
        UpdateMaxPage();
    }
    // Pages = items / page size in single precision, rounded up; at least 1,
    // also when the quotient is not finite (a page size of 0).
    void UpdateMaxPage() {
        float pages = std::ceil(static_cast<float>(AllObjects.size()) / static_cast<float>(pageSize));
        maxPage = std::isfinite(pages) && pages >= 1.0f ? static_cast<int>(pages) : 1;
        SortList();
        pageChanged();
    }
    void UpdateList() {
        SortList();
        pageChanged();
    }
    void SetPage(int newPage) {
        page = newPage < 0 ? 0 : std::min(newPage, maxPage - 1);
        pageChanged();
    }
    void SortList() {
        if (comparison) std::sort(AllObjects.begin(), AllObjects.end(), comparison);
    }
    void NextPage() {
        page = page >= maxPage - 1 ? 0 : page + 1;
        pageChanged();
        if (OnNextPage) OnNextPage();
    }
    void PreviousPage() {
        page = page <= 0 ? maxPage - 1 : page - 1;
        pageChanged();
        if (OnPreviousPage) OnPreviousPage();
    }
    void UpdateObjects() {
        for (size_t i = 0; i < SelectableObjects.size(); ++i)
            if (const Item& item = SelectableObjects[i]) item->Update(0);
    }

    // The items from index page x pageSize on, at most pageSize of them.
    static std::vector<Item> GetPage(const std::vector<Item>& list, int page, int pageSize) {
        std::vector<Item> result;
        if (page < 0 || pageSize <= 0) return result;
        size_t start = static_cast<size_t>(page) * static_cast<size_t>(pageSize);
        for (size_t i = start; i < list.size() && result.size() < static_cast<size_t>(pageSize); ++i)
            result.push_back(list[i]);
        return result;
    }

protected:
    virtual void pageChanged() {
        SelectableObjects.Clear();
        PagingDisplayed = maxPage > 1;
        PageSelect = std::to_string(page + 1) + " / " + std::to_string(maxPage);
        for (const Item& item : GetPage(AllObjects, page, pageSize)) {
            SelectableObjects.Add(item);
            if (item) item->Update(0);
        }
        if (OnPageChanged) OnPageChanged();
    }

private:
    Comparison comparison;
    int page = 0;
    int maxPage = 1;
    int pageSize = 5;
};

}  // namespace pryl
