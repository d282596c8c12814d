#pragma once
// A material instance: which shader, a colour, an optional procedural pattern, blend
// factors, depth write, keywords, a render queue and named float and colour properties.
// Every renderer owns its own instance, so changing one obstacle never changes another.
//
// Blend factors use the usual numbering stored in "_SrcBlend"/"_DstBlend": 0 zero, 1 one,
// 2 dst colour, 3 src colour, 4 one minus dst colour, 5 src alpha, 6 one minus src colour,
// 7 dst alpha, 8 one minus dst alpha, 9 src alpha saturate, 10 one minus src alpha.
#include <glm/glm.hpp>

#include <map>
#include <set>
#include <string>

namespace engine {

enum class ShaderKind { Lit, Unlit, Sky };
enum class Pattern { None, Checker, Stripes, Noise };
enum class SkyTheme { Day, Sunset, Night, City };

namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
} // namespace RenderQueue

class Material {
public:
    Material() = default;
    explicit Material(glm::vec4 colour, ShaderKind kind = ShaderKind::Lit) : color(colour), shader(kind) {}

    static Material lit(glm::vec4 colour) { return Material(colour, ShaderKind::Lit); }
    static Material unlit(glm::vec4 colour) { return Material(colour, ShaderKind::Unlit); }
    // A gradient sky with clouds; "_Rotation" turns it about the vertical axis in degrees.
    static Material sky(SkyTheme theme);

    glm::vec4 color{1.0f};
    ShaderKind shader = ShaderKind::Lit;
    Pattern pattern = Pattern::None;
    glm::vec4 patternColor{0.0f, 0.0f, 0.0f, 1.0f};
    float patternScale = 1.0f; // pattern cells per world unit
    glm::vec3 emission{0.0f};
    float smoothness = 0.3f;
    // -1: the shader's own queue (Geometry, or Background for the sky).
    int renderQueue = -1;

    int effectiveQueue() const;
    bool isTransparent() const { return effectiveQueue() > RenderQueue::AlphaTest; }
    bool blends() const;
    bool depthWrite() const { return getFloat("_ZWrite") >= 0.5f; }
    int srcBlend() const { return static_cast<int>(getFloat("_SrcBlend")); }
    int dstBlend() const { return static_cast<int>(getFloat("_DstBlend")); }

    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    float getFloat(const std::string& name) const;
    bool hasFloat(const std::string& name) const { return floats_.count(name) > 0; }
    void setInt(const std::string& name, int value) { setFloat(name, static_cast<float>(value)); }
    int getInt(const std::string& name) const { return static_cast<int>(getFloat(name)); }
    // "_Color" is the main colour; other names are free properties (sky colours...).
    void setColor(const std::string& name, glm::vec4 value);
    glm::vec4 getColor(const std::string& name) const;

    void enableKeyword(const std::string& k) { keywords_.insert(k); }
    void disableKeyword(const std::string& k) { keywords_.erase(k); }
    bool isKeywordEnabled(const std::string& k) const { return keywords_.count(k) > 0; }
    const std::set<std::string>& keywords() const { return keywords_; }

private:
    std::map<std::string, float> floats_{{"_SrcBlend", 1.0f}, {"_DstBlend", 0.0f}, {"_ZWrite", 1.0f}};
    std::map<std::string, glm::vec4> colors_;
    std::set<std::string> keywords_;
};

} // namespace engine
