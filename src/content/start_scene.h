// The start scene (build index 0): holds the record that survives scene loads, then opens the
// first factory.
#pragma once

#include "engine/runtime.h"

namespace fw::content {

// Loads build index `nextScene` at its start-up, once every start-up of the scene has run.
class SceneLoaderScript : public Component {
public:
    int nextScene = 1;
    void Start() override;
};

void BuildStartScene(Runtime& runtime);

}  // namespace fw::content
