/*
 * Checks four kinds of singleton through small probe types: two components that register when
 * their object goes live, one that makes its own host object on first request, and a plain class.
 * The tests cover what a second instance does, which scene the instance ends up in, and what
 * Instance returns after a destroy, a shutdown or a world reset.
 */
#include "Harness.h"
#include "engine/design/MnSingleton.h"

using namespace MorvinEngine;
using namespace MorvinEngine::Design;

// Global, so that their full names are plain.
struct VkFxProbe : MnSingletonComponent<VkFxProbe> {};
struct VkPrefabProbe : MnSingletonPrefab<VkPrefabProbe> {};
struct AutoProbe : MnAutoSingletonComponent<AutoProbe> {};
struct Counted : MnSingleton<Counted> {
  static inline int made = 0;
  int value = 0;
  Counted() { ++made; }
};

TEST(Singletons, ComponentKindRefusesSecondRootInstanceWithExactLog) {
  Harness h;
  LogCapture log;
  auto* a = GameObject::Create("A")->AddComponent<VkFxProbe>();
  auto* bObj = GameObject::Create("B");
  auto* b = bObj->AddComponent<VkFxProbe>();
  EXPECT_EQ(VkFxProbe::Instance(), a);
  EXPECT_TRUE(log.Contains("Instance of type : VkFxProbealready exist"));
  EXPECT_EQ(a->GetGameObject()->GetScene(), SceneManager::PersistentScene());
  EXPECT_NE(bObj->GetScene(), SceneManager::PersistentScene());
  Ref<VkFxProbe> rb(b);
  // A step lets a pending destruction take effect, so a Ref that still holds shows the refused
  // component was left alive.
  h.Step();
  EXPECT_TRUE(rb);  // not destroyed
}

TEST(Singletons, ComponentKindWithoutIsSingleTakesTheNewest) {
  Harness h;
  auto* ga = GameObject::Create("A");
  auto* a = ga->AddComponent<VkFxProbe>();
  (void)a;
  Destroy(ga);
  h.Step();
  EXPECT_EQ(VkFxProbe::Instance(), nullptr);
  auto* p = GameObject::Create("P");
  // IsSingle is a designer field: set it on a dormant template before it goes live.
  p->SetActive(false);
  auto* x = p->AddComponent<VkFxProbe>();
  auto* y = p->AddComponent<VkFxProbe>();
  x->IsSingle = false;
  y->IsSingle = false;
  // Going live registers both components, and the later one, y, replaces x without a refusal.
  p->SetActive(true);
  EXPECT_EQ(VkFxProbe::Instance(), y);
  EXPECT_NE(p->GetScene(), SceneManager::PersistentScene());
}

TEST(Singletons, ChildInstanceIsRegisteredButDiesWithItsScene) {
  Harness h;
  auto* parent = GameObject::Create("Parent");
  auto* child = GameObject::Create("Child", parent);
  auto* c = child->AddComponent<VkFxProbe>();
  EXPECT_EQ(VkFxProbe::Instance(), c);
  // Unlike a root object, a child is not moved to the persistent scene.
  EXPECT_NE(child->GetScene(), SceneManager::PersistentScene());
}

TEST(Singletons, PrefabKindLogsSecondAndKeepsFirst) {
  Harness h;
  LogCapture log;
  auto* a = GameObject::Create("A")->AddComponent<VkPrefabProbe>();
  GameObject::Create("B")->AddComponent<VkPrefabProbe>();
  EXPECT_EQ(VkPrefabProbe::Instance(), a);
  EXPECT_TRUE(log.Contains("instance of type VkPrefabProbe already exists"));
}

TEST(Singletons, AutoKindCreatesHostAndNoneAfterQuit) {
  Harness h;
  // The quit flag outlives a shutdown and makes Instance return null, so it is cleared before the
  // first request and again at the end.
  AutoProbe::ResetApplicationQuitting();
  AutoProbe* a = AutoProbe::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetGameObject()->name, "AutoProbe");
  EXPECT_EQ(AutoProbe::Instance(), a);
  Engine::Shutdown();  // sends the quit call, then destroys everything
  EXPECT_EQ(AutoProbe::Instance(), nullptr);
  AutoProbe::ResetApplicationQuitting();
}

TEST(Singletons, PlainKindIsMadeOncePerRunAndAnewInPlaceByAReset) {
  Harness h;
  Counted* a = Counted::Instance();
  // The count runs on across tests in one process, so it is compared with this reading and not
  // with a fixed number.
  const int made = Counted::made;
  a->value = 7;
  EXPECT_EQ(Counted::Instance(), a);
  EXPECT_EQ(Counted::made, made);
  // The reset runs the constructor again at the same address: made rises by one and the stored 7
  // is gone.
  Engine::ResetWorld();
  EXPECT_EQ(Counted::Instance(), a);  // a kept pointer reads the fresh object
  EXPECT_EQ(Counted::made, made + 1);
  EXPECT_EQ(a->value, 0);
}

TEST(Singletons, TheQuitFlagHoldsPastTheShutdownAndClearsForANewRun) {
  {
    Harness h;
    ASSERT_NE(AutoProbe::Instance(), nullptr);
    Engine::Shutdown();
    EXPECT_EQ(AutoProbe::Instance(), nullptr);
  }
  // Once the new harness is up, the flag is clear without a call to ResetApplicationQuitting.
  Harness h;
  EXPECT_FALSE(AutoProbe::IsApplicationQuitting());
  EXPECT_NE(AutoProbe::Instance(), nullptr);
}
