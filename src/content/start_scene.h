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

// `firstScene` is the factory it opens: 1, or another for a maker starting in a later factory.
void BuildStartScene(Runtime& runtime, int firstScene = 1);

}  // namespace fw::content
