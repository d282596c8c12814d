#pragma once
// A button-driven loader for the scene "Game": the click starts a background load that is
// held back at 0.9 until the player confirms; whatever control confirms calls
// ActuallyLoadScene(). The caption follows the load, then asks for the confirmation.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/scenes/build_list.h"

#include <string>

class SceneDealer : public engine::Cloneable<SceneDealer> {
public:
    engine::Ref<engine::Text> m_Text;
    engine::Ref<engine::Button> m_Button;
    bool sceneloaded = false;

    static constexpr scenes::Index kTargetScene = scenes::kGame;

    void onStart() override;
    void onDestroy() override;
    void ActuallyLoadScene();

    // A number the way the caption prints it: the shortest text that reads back the same.
    static std::string defaultNumber(float value);

private:
    void LoadButton();
    engine::Routine LoadScene();
    engine::Ref<engine::Button> listenedTo_;
    int listener_ = -1;
};
