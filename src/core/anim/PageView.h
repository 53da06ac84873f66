#pragma once
#include "engine/scene/Component.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}
class ScrollView;

// Horizontal pages that snap: after a drag the view eases to the page nearest
// to where the drag was heading. The children of `content` are the pages, each
// as wide as this object.
class PageView : public engine::Component {
public:
    ScrollView* rect = nullptr;              // on the same object
    engine::GameObject* content = nullptr;   // the descendant named "content"
    std::vector<float> posList;              // each page's scroll position, 0..1
    int currentPageIndex = -1;
    std::function<void(int)> OnPageChanged;
    float targethorizontal = 0.f;
    bool isDrag = false;
    bool stopMove = true;
    float smooting = 4.f;
    float sensitivity = 0.f;
    float startTime = 0.f;
    float startDragHorizontal = 0.f;
    engine::GameObject* toggleList = nullptr;  // layout only

    // Sizes the content to the pages and works out their positions; call
    // after filling `content`. A single page sits at 0.
    void OnStart();
    void pageTo(int index);
    int GetMaxPageCount() const { return static_cast<int>(posList.size()); }

    void OnBeginDrag();
    void OnEndDrag();

    void Load(const engine::Props& p) override;
    void Bind(engine::PrefabRefs& refs) override;
    void Awake() override;
    void Update() override;

private:
    void Hook();
    float position() const;
    void SetPosition(float p);
    void Choose(int index);
};
