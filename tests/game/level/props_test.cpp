// Level props: the plank's delayed drop, the animated ramps and containers, the per-frame
// rotors, the sky, the level audio's volumes and the finish celebration.
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "game/level/complete_performer.h"
#include "game/level/game_audio_manager.h"
#include "game/level/level_props.h"
#include "game/level/prop_motion.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"
#include "tests/support/engine_fixture.h"

#include <cmath>
#include <optional>

using namespace engine;
using platform::PrefStore;

namespace {

// Fixture for the prop tests. The store is opened in the constructor, before a test body can build
// a scene, so components that read preferences at start-up find an empty one, and it is closed
// again with the fixture. A test calls build() first and then adds further objects to that scene
// with createObject().
class Props : public test::EngineFixture {
protected:
    Props() { PrefStore::openInMemory(); }
    ~Props() override { PrefStore::close(); }

    // Loads a new scene holding one object and hands that object back. The callback writes through
    // a captured local, so loadScene has to run it before it returns, or the dereference at the
    // end would hit null.
    GameObject& build(const std::string& name) {
        GameObject* out = nullptr;
        loadScene([&](Scene&) { out = &createObject(name); });
        return *out;
    }
};

// The sample count carries the length: 1.0 s gives 8000 zeros, 0.2 s gives 1600, so the clip takes
// real playing time without a sound.
AudioClipPtr quiet(const char* name, double seconds) {
    return std::make_shared<AudioClip>(name, 1, 8000, std::vector<float>(std::size_t(8000 * seconds), 0.0f));
}

// The turn about one axis between two rotations, in degrees from 0 to 360.
float turnedAbout(const glm::quat& q, glm::vec3 axis) {
    // The vector part projected on the axis and w are the sine and cosine of half the turn, so
    // atan2 gives half the angle with its sign. Adding 720 before fmod keeps the result from going
    // negative: -60 becomes 660 and then 300. A quaternion and its negative differ by 360 here and
    // so give the same answer.
    const float angle = glm::degrees(2.0f * std::atan2(glm::dot(glm::vec3(q.x, q.y, q.z), axis), q.w));
    return std::fmod(angle + 720.0f, 360.0f);
}

// Frames of 0.05 s place the drop between 0.1 s and 0.2 s after the first touch. The second touch
// comes at 0.1 s; if it restarted the delay, the plank would still be held at the 0.2 s check.
TEST_F(Props, PlankTouchedTwiceWithinItsDelayDropsOnceAfterTheFirstTouch) {
    GameObject& plank = build("Plank");
    plank.addComponent<BoxCollider>().setSize({2, 0.3f, 3});
    auto& rb = plank.addComponent<Rigidbody>();
    rb.setIsKinematic(true);
    rb.setUseGravity(false);
    auto& drop = plank.addComponent<DropablePlank>();
    setFrameTime(0.05);
    frames(1);
    // The test never assigns rb, so the component has to find the body on its own object by the
    // end of the first frame.
    ASSERT_EQ(drop.rb.get(), &rb);

    drop.onCollisionEnter(Collision{});
    frames(2); // 0.1 s
    drop.onCollisionEnter(Collision{});
    EXPECT_TRUE(rb.isKinematic());
    frames(2); // 0.2 s after the first touch
    EXPECT_FALSE(rb.isKinematic());
    EXPECT_TRUE(rb.useGravity());
    // Height is taken once the plank is already loose. If the second call held it again or put it
    // back, the next 0.2 s would not lower it by more than 0.01.
    const float y = plank.transform().position().y;
    frames(4); // the second scheduled call comes and goes
    EXPECT_FALSE(rb.isKinematic());
    EXPECT_LT(plank.transform().position().y, y - 0.01f);
}

// Trigger and collision contacts share one counter, so the three calls below bring count to 3
// although playback starts just once.
TEST_F(Props, RampDownPlaysItsClipOnTheFirstContactOnly) {
    GameObject& ramp = build("Ramp");
    GameObject& bridge = createObject("Bridge");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Lower";
    clip->rotation("", {{0.0f, {0, 0, 60}}, {1.0f, {0, 0, 0}}});
    auto& anim = bridge.addComponent<Animation>();
    anim.clips.push_back(clip);
    auto& control = ramp.addComponent<RampDownAnimatorControl>();
    control.rampDown = &bridge;
    ramp.addComponent<BoxCollider>().setIsTrigger(true);
    auto& other = createObject("Bike").addComponent<BoxCollider>();
    frames(1);

    control.onTriggerEnter(other);
    EXPECT_TRUE(anim.isPlaying("Lower"));
    // Stops halfway through the one-second clip, where a restart would show as a time of 0. No
    // frame runs between reading the time and the last check, so the two values must match.
    runFor(0.5);
    const float t = anim.time();
    control.onCollisionEnter(Collision{});
    control.onTriggerEnter(other);
    EXPECT_EQ(control.count, 3);
    EXPECT_FLOAT_EQ(anim.time(), t) << "a later contact must not restart the clip";
}

// Builds the smallest controller that can show a parameter being set: two states without clips and
// one transition from Idle to Moved. The If condition serves a Bool that is true as well as a
// Trigger that was fired, so one machine fits both parameter types.
std::shared_ptr<AnimatorController> machine(const std::string& param, AnimatorParamType type) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters.push_back({param, type, 0.0f});
    c->states.push_back({"Idle", nullptr, 1.0f});
    c->states.push_back({"Moved", nullptr, 1.0f});
    AnimatorTransition t;
    t.from = "Idle";
    t.to = "Moved";
    t.conditions.push_back({param, AnimatorCondition::Mode::If, 0.0f});
    c->transitions.push_back(t);
    return c;
}

// Each row adds one component, touches it and expects the animator to leave Idle. Since the
// machine has a single parameter, Moved is reached only if the component sets exactly the name
// given in the row.
TEST_F(Props, ContactsDriveTheStateMachinesOfRampsAndContainers) {
    struct Case {
        const char* what;
        const char* param;
        AnimatorParamType type;
        // Takes both objects because the plate component moves another object's animator, while
        // the other rows find theirs on self.
        std::function<void(GameObject& self, GameObject& target)> add;
        std::function<void(GameObject& self)> touch;
    };
    // Declared ahead of the table because row lambdas capture it by reference and run later,
    // inside the loop.
    const Collision hit{};
    const std::vector<Case> cases = {
        {"rotating ramp", "Start", AnimatorParamType::Trigger,
         [](GameObject& s, GameObject&) { s.addComponent<RampRotateReset>(); },
         [](GameObject& s) {
             auto& c = createObject("Bike").addComponent<BoxCollider>();
             s.getComponent<RampRotateReset>()->onTriggerEnter(c);
         }},
        {"container", "IsDown", AnimatorParamType::Bool,
         [](GameObject& s, GameObject&) { s.addComponent<ContainerAnimation>(); },
         [&](GameObject& s) { s.getComponent<ContainerAnimation>()->onCollisionEnter(hit); }},
        {"rotating container", "IsRotate", AnimatorParamType::Bool,
         [](GameObject& s, GameObject&) { s.addComponent<ContainerRotateAnimationControl>(); },
         [&](GameObject& s) { s.getComponent<ContainerRotateAnimationControl>()->onCollisionEnter(hit); }},
        {"container raised by a plate", "IsUp", AnimatorParamType::Bool,
         [](GameObject& s, GameObject& t) { s.addComponent<ContainerRotateUp>().ContainerToRotate = &t; },
         [&](GameObject& s) { s.getComponent<ContainerRotateUp>()->onCollisionEnter(hit); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& self = build("Prop");
        // The row with IsUp is recognised by its parameter name; renaming that parameter in the
        // table would put the animator on the plate itself.
        const bool separate = std::string(c.param) == "IsUp";
        GameObject& target = separate ? createObject("Container") : self;
        target.addComponent<Animator>().controller = machine(c.param, c.type);
        c.add(self, target);
        // A frame without contact must leave the machine in Idle, which shows that start-up alone
        // does not set the parameter.
        frames(1);
        EXPECT_EQ(target.getComponent<Animator>()->currentStateName(), "Idle");
        c.touch(self);
        frames(1);
        EXPECT_EQ(target.getComponent<Animator>()->currentStateName(), "Moved");
    }
}

// The step is per frame, not per second, so neither frame length nor time scale enters the
// expected angles: 30 frames of 50 degrees make 1500, or 60 after removing full turns, and three
// nearly frozen frames still make 150.
TEST_F(Props, RotorsTurnAFixedStepPerFrameAtAnyFrameRateAndTimeScale) {
    struct Case {
        double dt;
        float timeScale;
        int frames;
        float expected; // degrees, modulo 360
    };
    // 50 degrees a frame: 1500 a second at 30 frames a second, 3000 at 60.
    for (const Case& c :
         {Case{1.0 / 30.0, 1.0f, 30, std::fmod(1500.0f, 360.0f)},
          Case{1.0 / 60.0, 1.0f, 60, std::fmod(3000.0f, 360.0f)}, Case{1.0 / 60.0, 0.0001f, 3, 150.0f}}) {
        SCOPED_TRACE(c.frames);
        GameObject& rotor = build("Rotor");
        rotor.addComponent<HeliRotator>();
        GameObject& platform = createObject("Platform");
        platform.addComponent<PlatformRotator>().directionOfRotation = -2.0f;
        setFrameTime(c.dt);
        Time::setTimeScale(c.timeScale);
        frames(c.frames);
        // Time scale is global, so it goes back to 1 before the next row builds its scene.
        Time::setTimeScale(1.0f);
        EXPECT_NEAR(turnedAbout(rotor.transform().rotation(), {0, 0, 1}), c.expected, 0.05f);
        // The platform turns -2 degrees a frame about y. Ten full turns are added so that fmod
        // sees a positive number: 30 frames give 3600 - 60 = 3540, which is 300.
        EXPECT_NEAR(turnedAbout(platform.transform().rotation(), {0, 1, 0}),
                    std::fmod(360.0f * 10.0f - 2.0f * float(c.frames), 360.0f), 0.05f);
    }
}

TEST_F(Props, SpinnerAndSkyFollowTheirOwnClocks) {
    GameObject& spinner = build("Spinner");
    auto& spin = spinner.addComponent<CircleRotator>();
    auto& sky = createObject("Sky").addComponent<RotateSky>();
    // The skybox is a global setting, so the test installs its own material before the first
    // frame; the sky component writes _Rotation into it.
    RenderSettings::skybox = std::make_shared<Material>(Material::sky(SkyTheme::Day));
    setFrameTime(0.1);
    frames(10);
    EXPECT_FLOAT_EQ(spin.targetRotation, 5.0f);
    // The sky angle is total scaled time multiplied by the speed, not a sum of steps per frame.
    EXPECT_NEAR(RenderSettings::skybox->getFloat("_Rotation"), float(Time::time()) * sky.RoateSpeed, 1e-4f);
    EXPECT_NEAR(Time::time(), 1.0, 1e-6);
    Time::setTimeScale(0.5f);
    frames(10); // scaled time moves half as fast, and the sky with it
    Time::setTimeScale(1.0f);
    // Ten frames of 0.1 s at half scale add 0.5 s to the first 1.0 s, and 1.5 s at 1.2 degrees a
    // second is 1.8.
    EXPECT_NEAR(RenderSettings::skybox->getFloat("_Rotation"), 1.5f * 1.2f, 1e-3f);
}

// On a first run the fixed volumes 0.5 and 1.0 win even over stored ones. Later the stored ones
// apply, with the same two figures as fallback for missing keys.
TEST_F(Props, LevelAudioUsesFirstRunVolumesOnceThenTheStoredOnes) {
    struct Case {
        const char* what;
        int firstRun;
        // Empty means the keys are absent, which must stay distinct from a stored 0: the last two
        // rows differ in nothing else, yet one plays at the defaults and the other is silent.
        std::optional<std::pair<float, float>> stored;
        float music, fx;
        int firstRunAfter;
    };
    const std::vector<Case> cases = {
        {"very first start", 0, std::nullopt, 0.5f, 1.0f, 1},
        {"first start, volumes stored anyway", 0, std::make_pair(0.2f, 0.3f), 0.5f, 1.0f, 1},
        {"later start", 1, std::make_pair(0.25f, 0.75f), 0.25f, 0.75f, 1},
        {"later start, menu never stored volumes", 1, std::nullopt, 0.5f, 1.0f, 1},
        {"later start, menu stored silence", 1, std::make_pair(0.0f, 0.0f), 0.0f, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh store for each row; otherwise the volumes of one row would still be there for a
        // later row that expects none.
        PrefStore::openInMemory();
        PrefStore::setInt(SaveKeys::FirstRun, c.firstRun);
        if (c.stored) {
            PrefStore::setFloat(SaveKeys::SVolume, c.stored->first);
            PrefStore::setFloat(SaveKeys::FXVolume, c.stored->second);
        }
        GameObject& go = build("Game_AudioManager");
        auto& music = go.addComponent<AudioSource>();
        // With play-on-awake off, a playing source can only have been started by the manager.
        music.playOnAwake = false;
        auto& fx = createObject("FX").addComponent<AudioSource>();
        fx.playOnAwake = false;
        auto& audio = go.addComponent<Game_AudioManager>();
        audio.soundsAudio = &music;
        audio.fxAudio = &fx;
        audio.gameMusic = quiet("music", 1.0);
        audio.failSound = quiet("fail", 0.2);
        frames(1);
        EXPECT_EQ(Game_AudioManager::Instance.get(), &audio);
        EXPECT_FLOAT_EQ(music.volume, c.music);
        EXPECT_FLOAT_EQ(fx.volume, c.fx);
        EXPECT_EQ(PrefStore::getInt(SaveKeys::FirstRun), c.firstRunAfter);
        // Reading an absent key gives 0, so this also catches a manager that writes its default
        // volumes back to the store.
        EXPECT_EQ(PrefStore::getFloat(SaveKeys::SVolume), c.stored ? c.stored->first : 0.0f)
            << "the volume keys belong to the menu";
        EXPECT_TRUE(music.isPlaying());
        EXPECT_TRUE(music.loop);
        audio.FailSoundEffects();
        EXPECT_EQ(fx.clip, audio.failSound);
        EXPECT_TRUE(fx.isPlaying());
    }
}

// The tree is three levels deep, with effects on each level and sounds at the top and under Inner,
// so a search that stopped at direct children would miss some of them.
TEST_F(Props, CelebrationPlaysEveryEffectAndSoundOfItsTree) {
    GameObject& finish = build("Finish");
    auto& performer = finish.addComponent<CompletePerformer>();
    GameObject& show = createObject("Celebration");
    GameObject& inner = createObject("Inner", &show.transform());
    std::vector<ParticleSystem*> effects;
    for (GameObject* at : {&show, &inner, &createObject("Deep", &inner.transform())}) {
        auto& ps = at->addComponent<ParticleSystem>();
        ps.playOnAwake = false;
        effects.push_back(&ps);
    }
    std::vector<AudioSource*> sounds;
    for (GameObject* at : {&show, &createObject("Cheer", &inner.transform())}) {
        auto& a = at->addComponent<AudioSource>();
        a.playOnAwake = false;
        a.clip = quiet("pop", 1.0);
        sounds.push_back(&a);
    }
    // A FireWorks object left off in the tree plays its own list once the tree is on.
    GameObject& works = createObject("Works", &show.transform());
    auto& fw = works.addComponent<FireWorks>();
    GameObject& rocketObj = createObject("Rocket", &works.transform());
    auto& rocket = rocketObj.addComponent<ParticleSystem>();
    rocket.playOnAwake = false;
    rocketObj.setActive(false);
    fw.fireWorks.emplace_back(&rocket);
    works.setActive(false);
    // Switched off before the first frame, so nothing in the tree has started when the performer
    // is called. The performer sits on Finish, outside the tree, and stays active.
    show.setActive(false);
    // Works is listed beside its own parent because switching the parent on leaves a child's own
    // flag off.
    performer.finishSystems = {&show, &works};
    frames(1);
    EXPECT_EQ(CompletePerformer::actionPerformer.get(), &performer);

    CompletePerformer::actionPerformer->ActivateFireWorks();
    frames(1);
    EXPECT_TRUE(show.activeInHierarchy());
    for (auto* ps : effects) {
        EXPECT_TRUE(ps->isPlaying());
        EXPECT_FLOAT_EQ(ps->simulationSpeed, 3.0f);
    }
    for (auto* a : sounds) {
        EXPECT_TRUE(a->isPlaying());
        EXPECT_FLOAT_EQ(a->volume, 0.5f);
    }
    // The rocket was off and is not in finishSystems; it is FireWorks, once woken, that switches
    // it on and plays it.
    EXPECT_TRUE(rocketObj.activeSelf());
    EXPECT_TRUE(rocket.isPlaying());
}

} // namespace
