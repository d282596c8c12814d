#pragma once
// A dropdown: a caption showing the selected option; clicking it opens a list of the options
// over everything else on its canvas, with a transparent blocker behind that closes the list
// when the pointer lands outside. Choosing another option notifies the listeners.
#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Dropdown : public Cloneable<Dropdown, Selectable> {
public:
    std::vector<std::string> options;
    Ref<Text> captionText;
    float itemHeight = 44.0f; // reference units
    glm::vec4 listColor{0.12f, 0.14f, 0.2f, 0.97f};
    glm::vec4 itemColor{0.22f, 0.26f, 0.36f, 1.0f};
    UiEvent<int> onValueChanged;

    int value() const { return value_; }
    // Out-of-range indices are clamped to the options.
    void setValue(int index);
    void setValueWithoutNotify(int index);
    const std::string& selectedText() const;

    void show();
    void hide();
    bool isExpanded() const { return bool(list_); }
    // The open list's object, for tests and scripts ("Dropdown List/Item 1").
    GameObject* list() const { return list_.get(); }

    void pointerClick(glm::vec2, const UiNode&) override { isExpanded() ? hide() : show(); }
    void submit() override { isExpanded() ? hide() : show(); }
    void onEnable() override {
        Selectable::onEnable();
        refreshCaption();
    }
    void onDisable() override;

private:
    int value_ = 0;
    Ref<GameObject> list_, blocker_;
    int clampIndex(int i) const;
    void refreshCaption();
};

} // namespace engine
