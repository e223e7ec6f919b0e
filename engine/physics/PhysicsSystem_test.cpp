#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/support/PhysicsTestKit.h"

// Counts heap allocations made through operator new while a test asks for it (the whole test
// binary shares this). Bullet's own arrays use its aligned allocator and are not counted: when
// pairs appear Bullet grows its pools, which is its business. Every plain form is replaced, so
// that each new meets its matching delete through malloc and free.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
void* Allocate(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace engine;
using namespace engine::testkit;

namespace {

struct Counter : Component {
    int enters = 0, stays = 0, exits = 0, contacts = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
    void OnCollisionEnter(const Collision&) override { ++contacts; }
    void OnCollisionStay(const Collision&) override { ++contacts; }
};

TEST(PhysicsSystemTest, StepsAllocateNothingOnceBuffersHaveGrown) {
    World world;
    PhysicsSystem& sys = world.GetSystem<PhysicsSystem>();
    // A bus (kinematic, moved by its transform) with a floor and an inside trigger, crates and a
    // jointed pair riding in it, a static stop trigger it drives through, and a ball rolling outside.
    GameObject* bus = GameObject::Create("bus");
    bus->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Box("floor", Vector3(0, -0.25f, 0), Vector3(4, 0.5f, 12), &bus->transform());
    GameObject* inside = Box("inside", Vector3(0, 1.5f, 0), Vector3(4, 3, 12), &bus->transform());
    inside->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* counter = inside->AddComponent<Counter>();
    for (int i = 0; i < 6; ++i) {
        GameObject* crate = Box("crate", Vector3(0, 0.3f + 0.6f * float(i % 2), -4.f + 1.5f * float(i)),
                                Vector3(0.5f, 0.5f, 0.5f), &bus->transform());
        crate->AddComponent<Rigidbody>();
        crate->AddComponent<Counter>();
    }
    GameObject* a = Box("a", Vector3(1, 0.3f, 0), Vector3(0.4f, 0.4f, 0.4f), &bus->transform());
    auto* ra = a->AddComponent<Rigidbody>();
    GameObject* b = Box("b", Vector3(1, 0.8f, 0), Vector3(0.4f, 0.4f, 0.4f), &a->transform());
    b->AddComponent<Rigidbody>();
    b->AddComponent<CharacterJoint>()->SetConnectedBody(ra);
    Box("ground", Vector3(0, -1.5f, 0), Vector3(200, 1, 200));
    GameObject* stop = Box("stop", Vector3(0, 1, 30), Vector3(6, 2, 0.2f));
    stop->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* ball = Ball("ball", Vector3(5, -0.5f, 0), 0.5f);
    ball->AddComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 1));

    auto frame = [&] {
        bus->transform().Translate(Vector3(0, 0, 0.2f), false);
        sys.OnFixedStep(0.02f);
        RaycastHit hit;
        Physics::Raycast(Vector3(0, 5, bus->transform().position().z), Vec3::down, hit, 10.f);
    };
    for (int i = 0; i < 100; ++i) frame();  // everything settled, every buffer at its size
    ASSERT_GT(counter->stays, 0);
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 100; ++i) frame();  // the bus passes the stop on the way
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GE(sys.pairCount(), 7);
    EXPECT_EQ(counter->enters, 9);  // six crates and the jointed pair inside, and the stop passed
    EXPECT_EQ(counter->exits, 1);
}

}  // namespace
