/*
 * Resizes a plane and its borders by rewriting their vertices from captured copies, so that
 * repeated resizes do not add up. Update waits until the five meshes exist and then runs
 * Initialize, which fills those copies. Later changes go through _changesMade: LateUpdate clears
 * it and calls Refresh, which scales the plane first, because the new plane bounds decide how far
 * the borders stretch and where they sit.
 */
#include "game/frame/ScalableField.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/geom/Mesh.h"
#include "engine/geom/MeshFilter.h"

namespace Utils {

using namespace engine;

namespace {

// Derived data (normals, bounds) follows the vertices.
void RebuildMesh(Mesh& m) {
    m.RecalculateNormals();
    m.RecalculateBounds();
}

void Capture(const Ref<MeshFilter>& filter, std::vector<Vector3>& into) {
    MeshFilter* f = filter.get();
    if (!f) return;
    std::shared_ptr<Mesh> m = f->mesh();
    if (!m) return;
    RebuildMesh(*m);
    into = m->vertices();
}

// A border stretched to the edge of the plane: x scaled, held within [-edge, edge], then pushed
// outward by the bias.
void StretchBorder(const Ref<MeshFilter>& filter, const std::vector<Vector3>& captured, float scale, float edge,
                   float bias) {
    MeshFilter* f = filter.get();
    if (!f || captured.empty()) return;
    std::shared_ptr<Mesh> m = f->mesh();
    if (!m) return;
    std::vector<Vector3> v = captured;
    for (Vector3& p : v) {
        // For a plane of half size 3 and a bias of 0.1, a captured x of 1.1 at scale 3 gives 3.3,
        // is held to 3 and ends at 3.1. The bias must come after the clamp, or it would be cut
        // off.
        p.x = std::clamp(p.x * scale, -edge, edge);
        p.x += p.x < 0.f ? -bias : bias;
    }
    m->SetVertices(std::move(v));
    RebuildMesh(*m);
}

// Axis 0 is x and 2 is z; the other two local coordinates stay as they are.
void PlaceBorder(const Ref<MeshFilter>& filter, int axis, float value) {
    MeshFilter* f = filter.get();
    if (!f) return;
    Vector3 p = f->transform().localPosition();
    p[axis] = value;
    f->transform().SetLocalPosition(p);
}

}  // namespace

bool ScalableField::AllMeshesExist() const {
    for (const Ref<MeshFilter>* f : {&planeMesh, &frontBorderMesh, &backBorderMesh, &leftBorderMesh, &rightBorderMesh})
        if (!*f || !(*f)->sharedMesh()) return false;
    return true;
}

bool ScalableField::AllCaptured() const {
    return !_planeVertices.empty() && !_frontBorderVertices.empty() && !_backBorderVertices.empty() &&
           !_leftBorderVertices.empty() && !_rightBorderVertices.empty();
}

void ScalableField::Update() {
    if (AllMeshesExist() && !AllCaptured()) Initialize(true);
}

void ScalableField::LateUpdate() {
    if (!_changesMade) return;
    _changesMade = false;
    Refresh(newScaleX, newScaleZ);
}

void ScalableField::Initialize(bool refresh) {
    Capture(planeMesh, _planeVertices);
    Capture(frontBorderMesh, _frontBorderVertices);
    Capture(backBorderMesh, _backBorderVertices);
    Capture(leftBorderMesh, _leftBorderVertices);
    Capture(rightBorderMesh, _rightBorderVertices);
    if (!refresh) return;
    // The meshes may come saved at some scale: capture them at scale 1, then scale again.
    Refresh(1.f / newScaleX, 1.f / newScaleZ);
    // Refresh reads the captured vertices, so the capture at the saved scale had to come first;
    // this second one replaces it with the shapes at scale 1.
    Initialize(false);
    Refresh(newScaleX, newScaleZ);
}

void ScalableField::Refresh(float sx, float sz) {
    MeshFilter* plane = planeMesh.get();
    if (!plane || _planeVertices.empty()) return;
    std::shared_ptr<Mesh> m = plane->mesh();
    if (!m) return;
    std::vector<Vector3> v = _planeVertices;
    for (Vector3& p : v) {
        p.x *= sx;
        p.z *= sz;
    }
    m->SetVertices(std::move(v));
    RebuildMesh(*m);
    const Vector3 e = m->bounds().extents;

    StretchBorder(frontBorderMesh, _frontBorderVertices, sx, e.x, biasX);
    StretchBorder(backBorderMesh, _backBorderVertices, sx, e.x, biasX);
    // The side borders' own x runs along the field's z, hence sz and e.z here.
    StretchBorder(leftBorderMesh, _leftBorderVertices, sz, e.z, biasZ);
    StretchBorder(rightBorderMesh, _rightBorderVertices, sz, e.z, biasZ);
    PlaceBorder(frontBorderMesh, 2, e.z);
    PlaceBorder(backBorderMesh, 2, -e.z);
    PlaceBorder(leftBorderMesh, 0, -e.x);
    PlaceBorder(rightBorderMesh, 0, e.x);
}

}  // namespace Utils
