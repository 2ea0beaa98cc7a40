#pragma once
// Forces the layout of one rectangle to be computed at once. Headless, it
// only counts, per object, how often that was asked.
namespace engine {

class GameObject;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(GameObject& rect);
    static int Rebuilds(const GameObject& rect);
    static int TotalRebuilds();
    static void Reset();
};

}  // namespace engine
