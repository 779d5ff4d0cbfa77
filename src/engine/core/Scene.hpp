#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.hpp"

namespace engine {

class SceneManager;

/// @brief A loaded scene: the objects its builder made.
class Scene {
public:
    Scene(SceneManager& manager, std::string name, int buildIndex)
        : manager_(&manager), name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    /// @brief False while the builder runs; true once the scene is swapped in.
    bool isLive() const { return live_; }
    SceneManager& manager() const { return *manager_; }

    /// @brief Creates an object in this scene, optionally under `parent` (local placement at the origin).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    /// @brief First object with this name, at any depth (hidden ones too).
    SceneObject* find(std::string_view name) const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

private:
    friend class SceneManager;
    SceneManager* manager_;
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;
};

using SceneBuilder = std::function<void(Scene&)>;

/// @brief One piece of a scene's build. A scene built in steps runs one step a frame while the scene it
/// replaces goes on running and drawing, so a loading screen shows the load move.
struct BuildStep {
    std::function<void(Scene&)> run;
    float weight = 1.0f;  ///< its share of the load's progress, against the other steps
};
/// @brief Makes a fresh list of steps for one load; the steps may share state through what they capture.
using StagedBuilder = std::function<std::vector<BuildStep>()>;

/// @brief One row of the build table.
struct SceneEntry {
    int buildIndex;     ///< -1 when the scene is loaded by name only
    std::string name;   ///< empty when the scene is loaded by index only
    SceneBuilder build; ///< empty (with no `steps`) for an unused slot
    /// When set, a load runs these instead of `build`, a step a frame; `build` stays the one-call form.
    StagedBuilder steps = {};
};

/// @brief The build table: every scene the game can load, by build index and by name.
class SceneTable {
public:
    SceneTable() = default;
    SceneTable(std::initializer_list<SceneEntry> rows) : rows_(rows) {}
    void add(SceneEntry row) { rows_.push_back(std::move(row)); }
    const SceneEntry* byIndex(int buildIndex) const;
    const SceneEntry* byName(std::string_view name) const;
    const std::vector<SceneEntry>& rows() const { return rows_; }

private:
    std::vector<SceneEntry> rows_;
};

}  // namespace engine
