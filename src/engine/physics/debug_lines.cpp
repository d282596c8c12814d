// Collider outlines as line segments, for the renderer's debug view.
#include "engine/physics/internal/bullet.h"

#include "engine/core/log.h"

namespace engine {
namespace {

// Bullet calls drawLine() for each segment of its debug drawing, and they gather in `lines`.
// Contact points and text are dropped.
class LineCollector : public btIDebugDraw {
public:
    std::vector<DebugLine> lines;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        lines.push_back({toGlm(from), toGlm(to), toGlm(color)});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char* text) override { Log::warning(std::string("Physics: ") + text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    // Bullet asks getDebugMode() what to draw: shape outlines and joints.
    int mode_ = DBG_DrawWireframe | DBG_DrawConstraints;
};

} // namespace

std::vector<DebugLine> Physics::debugLines() {
    auto& w = PhysicsWorld::current().impl();
    w.sync();
    LineCollector collector;
    w.world.setDebugDrawer(&collector);
    w.world.debugDrawWorld();
    // The collector is local, so the world must not keep its pointer after this call.
    w.world.setDebugDrawer(nullptr);
    // A member of a local isn't moved out on its own; without std::move the list would be copied.
    return std::move(collector.lines);
}

} // namespace engine
