/*
 * Describes 2D collider shapes and keeps the physics world in step with them. Enabling a collider
 * adds it to PhysicsWorld, disabling or destroying it removes it, and a changed shape setting goes
 * through MarkDirty to a rebuild. Each concrete type's BuildShapes breaks its outline into
 * circles, convex polygons or edges and passes them to a ShapeSink. Point tests and bounds work on
 * the Box2D fixtures, so a collider without fixtures contains no point and has an empty rectangle.
 */
#include "Collider2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "PhysicsWorld.h"

VK_REGISTER_TYPE(Collider2D);
VK_REGISTER_TYPE(BoxCollider2D);
VK_REGISTER_TYPE(CircleCollider2D);
VK_REGISTER_TYPE(CapsuleCollider2D);
VK_REGISTER_TYPE(PolygonCollider2D);
VK_REGISTER_TYPE(EdgeCollider2D);

namespace {
constexpr float kMinSize = 0.01f;  // smaller shapes fall apart in Box2D
}

Collider2D::~Collider2D() {
  // Normally gone through OnDisable; a collider destroyed without its lifecycle still leaves.
  auto& pw = PhysicsWorld::Get();
  if (_inWorld) pw.RemoveCollider(this);
  // Another collider may be made at the same address later.
  std::erase_if(pw.ignoredPairs, [this](auto& p) { return p.first == this || p.second == this; });
}

void Collider2D::Awake() { PhysicsWorld::Get(); }
void Collider2D::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider2D::OnDisable() { PhysicsWorld::Get().RemoveCollider(this); }
void Collider2D::OnDestroy() { PhysicsWorld::Get().RemoveCollider(this); }

// Outside the world the new setting is merely stored; BuildShapes reads the fields when shapes are
// made.
void Collider2D::MarkDirty() {
  if (_inWorld) PhysicsWorld::Get().Rebuild(this);
}

void Collider2D::SetOffset(Vec2 o) {
  if (_offset == o) return;
  _offset = o;
  MarkDirty();
}

void Collider2D::SetIsTrigger(bool t) {
  if (_isTrigger == t) return;
  _isTrigger = t;
  if (!_inWorld) return;
  // Its contacts change kind: end them and let the next step find them again.
  auto& pw = PhysicsWorld::Get();
  pw.DropContacts(this);
  pw.Rebuild(this);
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m) {
  _material = std::move(m);
  // Friction and bounciness can be changed on existing fixtures, so the shapes need no rebuild. A
  // null material is fine: the getters then fall back.
  for (b2Fixture* f : _fixtures) {
    f->SetFriction(Friction());
    f->SetRestitution(Bounciness());
  }
}

// The collider's own material wins, then that of the attached body, then the default of 0.4.
float Collider2D::Friction() const {
  if (_material) return _material->Friction;
  if (_attached && _attached->SharedMaterial()) return _attached->SharedMaterial()->Friction;
  return 0.4f;
}
float Collider2D::Bounciness() const {
  if (_material) return _material->Bounciness;
  if (_attached && _attached->SharedMaterial()) return _attached->SharedMaterial()->Bounciness;
  return 0;
}

bool Collider2D::OverlapPoint(Vec2 p) const {
  // One piece containing the point is enough. Box2D edges have no inside, so an edge collider does
  // not contain points.
  for (b2Fixture* f : _fixtures)
    if (f->TestPoint(ToB2(p))) return true;
  return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
  return other && PhysicsWorld::Get().IsTouching(this, other);
}
bool Collider2D::IsTouchingLayers(int mask) const { return PhysicsWorld::Get().IsTouchingLayers(this, mask); }

Rect Collider2D::Bounds() const {
  if (_fixtures.empty()) return {};
  float inf = std::numeric_limits<float>::infinity();
  b2AABB box;
  // Starts inside out, so the first Combine takes over that piece's box unchanged. If no piece is
  // added it stays inverted, which the test after the loop turns into an empty rectangle.
  box.lowerBound.Set(inf, inf);
  box.upperBound.Set(-inf, -inf);
  for (b2Fixture* f : _fixtures)
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), i);
      box.Combine(a);
    }
  if (box.lowerBound.x > box.upperBound.x) return {};
  return Rect{box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
              box.upperBound.y - box.lowerBound.y};
}

// ---------------------------------------------------------------- shapes

void BoxCollider2D::SetSize(Vec2 s) {
  if (_size == s) return;
  _size = s;
  MarkDirty();
}

void BoxCollider2D::BuildShapes(ShapeSink& sink) const {
  // A negative size counts as its absolute value, and a width of 0 is raised to 0.01, giving a
  // half width of 0.005.
  float hx = std::max(std::fabs(_size.x), kMinSize) / 2, hy = std::max(std::fabs(_size.y), kMinSize) / 2;
  Vec2 o = Offset();
  Vec2 p[4] = {o + Vec2{-hx, -hy}, o + Vec2{hx, -hy}, o + Vec2{hx, hy}, o + Vec2{-hx, hy}};
  sink.Polygon(p, 4);
}

void CircleCollider2D::SetRadius(float r) {
  if (_radius == r) return;
  _radius = r;
  MarkDirty();
}

void CircleCollider2D::BuildShapes(ShapeSink& sink) const {
  // Half of kMinSize, because the limit applies to the diameter.
  sink.Circle(Offset(), std::max(std::fabs(_radius), kMinSize / 2));
}

void CapsuleCollider2D::SetSize(Vec2 s) {
  if (_size == s) return;
  _size = s;
  MarkDirty();
}
void CapsuleCollider2D::SetDirection(CapsuleDirection2D d) {
  if (_direction == d) return;
  _direction = d;
  MarkDirty();
}

void CapsuleCollider2D::BuildShapes(ShapeSink& sink) const {
  bool vertical = _direction == CapsuleDirection2D::Vertical;
  float across = std::max(std::fabs(vertical ? _size.x : _size.y), kMinSize);
  float along = std::max(std::fabs(vertical ? _size.y : _size.x), kMinSize);
  float r = across / 2;
  Vec2 o = Offset();
  // With no length left over, h would be zero or negative and the rectangle would collapse, so one
  // circle stands for the whole shape.
  if (along <= across) {
    sink.Circle(o, r);
    return;
  }
  float h = along / 2 - r;  // from the centre to each end's circle
  Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
  Vec2 side = vertical ? Vec2{1, 0} : Vec2{0, 1};
  sink.Circle(o + axis * h, r);
  sink.Circle(o - axis * h, r);
  Vec2 p[4] = {o - axis * h - side * r, o - axis * h + side * r, o + axis * h + side * r, o + axis * h - side * r};
  sink.Polygon(p, 4);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  _points = std::move(points);
  MarkDirty();
}

namespace {
// Twice the signed area of the triangle, positive when c lies to the left of the line from a to b:
// (0,0), (1,0), (0,1) gives 1.
float Cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }
// Expects the corners counter-clockwise. Points on an edge count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

void PolygonCollider2D::BuildShapes(ShapeSink& sink) const {
  std::vector<Vec2> p;
  p.reserve(_points.size());
  for (Vec2 v : _points) p.push_back(v + Offset());
  size_t n = p.size();
  if (n < 3) return;
  float area = 0;
  // The shoelace sum gives twice the area, positive for counter-clockwise order: a unit square
  // gives 2 or -2.
  for (size_t i = 0; i < n; ++i) area += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
  // Points on one line enclose nothing and produce no shape.
  if (std::fabs(area) < 1e-6f) return;
  // Both the convexity test and the ear clipping below read a positive Cross as a left turn, which
  // holds for counter-clockwise order.
  if (area < 0) std::reverse(p.begin(), p.end());
  bool convex = true;
  for (size_t i = 0; i < n && convex; ++i) convex = Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) >= 0;
  // A convex outline with more corners than Box2D takes in one polygon is cut into triangles as
  // well.
  if (convex && n <= b2_maxPolygonVertices) {
    sink.Polygon(p.data(), static_cast<int>(n));
    return;
  }
  // Ear clipping: cut off one convex corner with no other point inside at a time.
  std::vector<size_t> idx(n);
  // idx lists the corners not yet cut off; the points themselves stay where they are.
  for (size_t i = 0; i < n; ++i) idx[i] = i;
  while (idx.size() > 3) {
    bool cut = false;
    for (size_t i = 0; i < idx.size() && !cut; ++i) {
      // The neighbours wrap around: with 5 corners left, the one before position 0 is position 4.
      size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
      // A corner that turns inward or runs straight on cannot be cut off as a triangle.
      if (Cross(p[ia], p[ib], p[ic]) <= 0) continue;
      bool empty = true;
      for (size_t k : idx)
        if (k != ia && k != ib && k != ic && InTriangle(p[k], p[ia], p[ib], p[ic])) {
          empty = false;
          break;
        }
      if (!empty) continue;
      Vec2 tri[3] = {p[ia], p[ib], p[ic]};
      sink.Polygon(tri, 3);
      // Dropping the tip leaves a smaller outline, which is scanned from its start again. An
      // outline of 5 corners that finishes gives 3 triangles: two cut here and the last one after
      // the loop.
      idx.erase(idx.begin() + static_cast<long>(i));
      cut = true;
    }
    if (!cut) return;  // self-crossing outline: keep what was cut
  }
  Vec2 tri[3] = {p[idx[0]], p[idx[1]], p[idx[2]]};
  sink.Polygon(tri, 3);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  _points = std::move(points);
  MarkDirty();
}

void EdgeCollider2D::BuildShapes(ShapeSink& sink) const {
  // Joins neighbouring points without closing the line, so 4 points give 3 edges and fewer than 2
  // give none. Writing i + 1 on the left avoids size() - 1, which would wrap around for an empty
  // list.
  for (size_t i = 0; i + 1 < _points.size(); ++i) sink.Edge(_points[i] + Offset(), _points[i + 1] + Offset());
}
