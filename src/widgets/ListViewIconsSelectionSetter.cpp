/*
 * Writes each new bound index into the target view; with no view found the change is dropped.
 */
#include "widgets/ListViewIconsSelectionSetter.h"

#include "engine/GameObject.h"
#include "engine/IconListView.h"

namespace pryl {

void ListViewIconsSelectionSetter::OnValueChanged(const int& index) {
    if (auto* view = Target ? Target : gameObject().GetComponent<engine::IconListView>()) view->SelectedIndex = index;
}

}  // namespace pryl
