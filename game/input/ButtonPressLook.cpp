/*
 * Darkens a button's image between its down callback and its exit or click callback, which share
 * one handler because either ends the press. It listens to the plain callbacks only, so a button
 * with a number does not trigger it.
 */
#include "game/input/ButtonPressLook.h"

#include "game/framework/AudioManager.h"

namespace game {

void ButtonPressLook::OnEnable() {
    if (!m_Button) return;
    m_Button->OnPointerDownAction.Add(engine::Delegate<>::Bind<&ButtonPressLook::OnDown>(this));
    m_Button->OnPointerExitAction.Add(engine::Delegate<>::Bind<&ButtonPressLook::OnRelease>(this));
    m_Button->OnPointerClickAction.Add(engine::Delegate<>::Bind<&ButtonPressLook::OnRelease>(this));
}

void ButtonPressLook::OnDisable() {
    if (m_Button) {
        m_Button->OnPointerDownAction.Remove(engine::Delegate<>::Bind<&ButtonPressLook::OnDown>(this));
        m_Button->OnPointerExitAction.Remove(engine::Delegate<>::Bind<&ButtonPressLook::OnRelease>(this));
        m_Button->OnPointerClickAction.Remove(engine::Delegate<>::Bind<&ButtonPressLook::OnRelease>(this));
    }
    // Once unsubscribed, no release would arrive, so a press still held is ended here to restore
    // the colour.
    OnRelease();
}

void ButtonPressLook::OnDown() {
    // A second down would save the darkened colour as the rest colour, and the release would then
    // leave 0.7 instead of 1.
    if (m_IsPressed) return;
    m_IsPressed = true;
    if (m_Image) {
        m_RestColor = m_Image->color();
        m_Image->SetColor({m_RestColor.r * kPressedShade, m_RestColor.g * kPressedShade,
                           m_RestColor.b * kPressedShade, m_RestColor.a});
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE(SEParam::SEType::ButtonClick);
}

void ButtonPressLook::OnRelease() {
    if (!m_IsPressed) return;
    m_IsPressed = false;
    if (m_Image) m_Image->SetColor(m_RestColor);
}

}  // namespace game
