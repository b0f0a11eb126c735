// The grid and circle layout components.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "game/foundation/CircleSort.h"
#include "game/foundation/KordoGridEdit.h"

using namespace engine;
using namespace foundation;

namespace {
// Checks where the grid and circle components put the children of a root object, comparing
// positions and directions within a small tolerance. Each test builds a root with numbered
// children, sets the component's public fields and then calls its methods directly, so no frames
// need to run. The order of the children decides the place each one gets.
void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(glm::distance(actual, expected), 0, 1e-4f) << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}
}  // namespace

class LayoutTest : public testsupport::EngineTest {
 protected:
  GameObject* WithChildren(const char* name, int n) {
    GameObject* root = GameObject::Create(name);
    // Child i is named "c" plus i, and its index is the cell or place it takes.
    for (int i = 0; i < n; ++i) GameObject::Create("c" + std::to_string(i), root->transform());
    return root;
  }
};

TEST_F(LayoutTest, TwoByTwoByTwoGridIsCentredRowsRunBackLayersStackUp) {
  // Two rows, two columns and two layers make 8 cells, so the ninth child, index 8, has none.
  GameObject* root = WithChildren("grid", 9);
  root->transform()->SetPosition({10, 0, 10});
  auto* grid = root->AddComponent<KordoGridEdit>();
  grid->row = grid->col = grid->height = 2;
  grid->spacingX = grid->spacingZ = grid->spacingY = 1;
  grid->childEuler = {0, 45, 0};
  grid->scaleChild = 2;
  Transform* extra = root->transform()->GetChild(8);
  extra->SetLocalPosition({7, 7, 7});
  grid->Sort();

  Transform* t = root->transform();
  // With spacing 1 and two cells a side, centring gives -0.5 and 0.5 in x and z. Layers start at y
  // = 0 and are not centred, so child 4, the first of the second layer, sits right above child 0.
  ExpectNear(t->GetChild(0)->localPosition(), {-0.5f, 0, 0.5f}, "child 0");
  ExpectNear(t->GetChild(3)->localPosition(), {0.5f, 0, -0.5f}, "child 3");
  ExpectNear(t->GetChild(4)->localPosition(), {-0.5f, 1, 0.5f}, "child 4");
  ExpectNear(t->GetChild(7)->localPosition(), {0.5f, 1, -0.5f}, "child 7");
  ExpectNear(extra->localPosition(), {7, 7, 7}, "a child beyond the grid keeps its place");
  EXPECT_EQ(t->GetChild(4)->localScale(), Vec3(2));
  ExpectNear(t->GetChild(4)->localEulerAngles(), {0, 45, 0}, "child rotation");
  // 6 is 4 + 2: second layer, then second row and first column.
  EXPECT_EQ(grid->GetCoord(6), glm::ivec3(0, 1, 1));
}

TEST_F(LayoutTest, GridWithoutCellsMovesNothing) {
  GameObject* root = WithChildren("grid", 2);
  root->transform()->GetChild(0)->SetLocalPosition({3, 3, 3});
  auto* grid = root->AddComponent<KordoGridEdit>();
  // No columns means no cells: Sort must leave the children alone, and GetCoord must give zero
  // rather than divide by the column count.
  grid->col = 0;
  grid->Sort();
  ExpectNear(root->transform()->GetChild(0)->localPosition(), {3, 3, 3}, "child 0");
  EXPECT_EQ(grid->GetCoord(1), glm::ivec3(0));
}

TEST_F(LayoutTest, GridRenamesAndHidesRenderChildren) {
  GameObject* root = WithChildren("grid", 3);
  GameObject* render = GameObject::Create("render", root->transform()->GetChild(1));
  auto* grid = root->AddComponent<KordoGridEdit>();
  grid->ReNameChild();
  // The new names count from 1, so index 2 becomes "3".
  EXPECT_EQ(root->transform()->GetChild(2)->gameObject()->name(), "3");
  grid->HideRender();
  EXPECT_FALSE(render->activeSelf());
  grid->ShowRender();
  EXPECT_TRUE(render->activeSelf());
}

TEST_F(LayoutTest, CircleSortSpreadsChildrenEvenlyFacingTheCentre) {
  GameObject* root = WithChildren("circle", 4);
  root->transform()->SetPosition({1, 0, 1});
  auto* circle = root->AddComponent<CircleSort>();
  EXPECT_FLOAT_EQ(circle->radius, 5);
  circle->radius = 2;
  circle->Sort();
  const Vec3 centre{1, 0, 1};
  // Four children stand 90 degrees apart, starting at +z and turning towards +x. With radius 2
  // around (1, 0, 1), child 1 lands at (3, 0, 1) and faces -x.
  const Vec3 expected[] = {{1, 0, 3}, {3, 0, 1}, {1, 0, -1}, {-1, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    Transform* c = root->transform()->GetChild(i);
    ExpectNear(c->position(), expected[i], "position");
    ExpectNear(c->forward(), glm::normalize(centre - c->position()), "faces the centre");
  }
}
