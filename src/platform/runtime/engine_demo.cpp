/*
 * Start sets one object bobbing and launches a routine that drops balls, keeping them in balls_ up
 * to maxBalls. The routine holds plain pointers to the component and its list, so it must not
 * outlive them.
 */
#include "platform/runtime/engine_demo.h"

#include "platform/base/random.h"
#include "platform/time/routine.h"
#include "platform/time/tween.h"

REFLECT(EngineDemo, Component, FIELD(ball), FIELD(dropEvery), FIELD(groundY), FIELD(spread), FIELD(maxBalls),
        FIELD(bobbing), FIELD(popSound))

namespace {
Routine DropBalls(EngineDemo* demo, std::vector<Ref<SceneObject>>* balls) {
    for (;;) {
        // Read again on each pass, so a changed dropEvery counts from the next wait.
        co_await Wait(demo->dropEvery);
        auto t = demo->ball.Get();
        if (!t) co_return;
        // Recycle the oldest ball once the floor is full.
        if (int(balls->size()) >= demo->maxBalls) {
            // The ball may already be gone; its slot is freed either way.
            if ((*balls)[0]) Destroy((*balls)[0].Get());
            balls->erase(balls->begin());
        }
        float x = Random::Range(-demo->spread, demo->spread);
        SceneObject* b = t->Instantiate(Vector3(x, 6, 0), Random::Range(0.0f, 360.0f));
        balls->emplace_back(b);
        Ref<AudioSource> pop = demo->popSound;
        // Captures a Ref and tests it, since the sound may vanish during the 1.1 second fall.
        Tweens::MoveY(b->transform(), demo->groundY, 1.1f).SetEase(Ease::OutBounce).OnComplete([pop] {
            if (pop) pop->PlayOneShot(pop->clip, 0.6f);
        });
        Tweens::Rotate(b->transform(), b->transform()->rotation() + Random::Range(-180.0f, 180.0f), 1.1f);
    }
}
}  // namespace

void EngineDemo::Start() {
    if (bobbing)
        Tweens::MoveY(bobbing->transform(), bobbing->transform()->position().y + 0.4f, 1.2f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    Routines::Start(this, DropBalls(this, &balls_));
}
