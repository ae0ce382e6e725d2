// Game session: services, runtime and build list in one place.
#include "sim/game_session.h"

#include <string>

#include "content/scenes.h"
#include "content/sound_mix_data.h"
#include "core/scene_helper_script.h"
#include "platform/log.h"

namespace fw::sim {

GameSession::GameSession(const SessionOptions& options) {
    platform::InitLog(options.dataDir, options.logToStderr);
    platform::EmbeddedOptions embedded;
    embedded.dataDir = options.dataDir;
    embedded.remoteConfigPath = options.remoteConfig;
    embedded.seed = options.seed;
    embedded.simulatedClock = options.simulatedClock;
    host_ = platform::MakeEmbeddedServiceHost(embedded);
    if (options.frontEndServices) options.frontEndServices(host_);
    MakeRuntime();
}

void GameSession::MakeRuntime() {
    runtime_ = std::make_unique<Runtime>(host_.services());
    runtime_->SetBuildList(content::BuildList());
    content::UseShippedSoundMix(*runtime_);
}

void GameSession::Restart(const platform::PreferenceEntries& save, int scene) {
    Quit();
    runtime_.reset();
    SceneHelperScript::ResetForNewRun();
    // After the old run is gone: its quit and teardown must not write over the new save.
    host_.prefs->ReplaceAll(save);
    MakeRuntime();
    quit_ = false;
    Start(scene);
}

GameSession::~GameSession() {
    Quit();
    runtime_.reset();
    // The record lives for one app run; a later session in the same process starts clean.
    SceneHelperScript::ResetForNewRun();
}

void GameSession::Start(int scene) {
    // Every start goes through the start scene: it holds the cross-factory record, without
    // which a later factory would show "$0 /s" and no other factory would pay.
    if (scene > 1) runtime_->SetBuildList(content::BuildList(scene));
    runtime_->LoadScene(0);
}

void GameSession::Step(float realDeltaSeconds) {
    runtime_->Step(realDeltaSeconds);
}

void GameSession::Quit() {
    if (quit_) return;
    quit_ = true;
    runtime_->SendApplicationQuit();
}

}  // namespace fw::sim
