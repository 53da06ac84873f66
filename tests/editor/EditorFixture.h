#pragma once
#include "editor/EditorPickBrick.h"
#include "editor/EditorScene.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>

// The editor scene opened headless, with helpers that act as the designer does:
// presses on its buttons and touches on its grid cells.
class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EditorScene::lastMode = EditorScene::Mode::Grid;
        game.LoadScene("EditorScene");
        game.RunSeconds(0.3f);  // the scene's delayed reload of the level in hand
        ASSERT_NE(editor(), nullptr);
    }
    EditorScene* editor() const { return EditorScene::Instance; }
    void Press(const std::string& button) {
        auto* b = engine::EventSystem::FindButton(button);
        ASSERT_NE(b, nullptr) << button;
        b->Click();
        game.RunFrames(1);
    }
    glm::vec2 CellWorld(int column, int row) const {
        return editor()->ndBrickView->TransformPoint(editor()->CellCentre(column, row));
    }
    void TapCell(int column, int row) { game.Tap(CellWorld(column, row)); }
    void Select(int elementId) { EditorPickBrick::Instance->OnBrickClicked(elementId); }
    void TypeLevel(const std::string& text) { editor()->levelInputField->text = text; }
    size_t Placed() const { return editor()->bricksList.size(); }

    GameHarness game;
};
