/*
 * Opens and closes a menu panel by tweening its position, scale and alpha while the active flag
 * records which way it is heading. The flag flips at the start of the motion, not its end, so a
 * repeated Open or Close does nothing but the opposite call can take over midway. Both raise their
 * event as soon as the tweens are set up, and opening then starts three staggered effects that run
 * side by side.
 */
#include "menu/base_panel.h"

#include "platform/tween/tween.h"

#include "state/data_handler.h"

namespace game {

namespace tween = platform::tween;
using platform::ui::CanvasGroup;
using platform::ui::RectLayout;

namespace {

float Alpha(const CanvasGroup& g) {
  return g.alpha;
}
void SetAlpha(CanvasGroup& g, float a) {
  g.alpha = a;
}
glm::vec2 Anchored(const RectLayout& r) {
  return r.AnchoredPosition();
}
void SetAnchored(RectLayout& r, glm::vec2 p) {
  r.SetAnchoredPosition(p);
}

}  // namespace

void BasePanel::OnStart() {
  rectTransform = Owner().GetComponent<RectLayout>();
  canvasGroup = Owner().GetComponent<CanvasGroup>();
}

void BasePanel::FindParts() {
  // Parts already found or configured are kept, so repeated calls cost no new lookup.
  if (!rectTransform) rectTransform = Owner().GetComponent<RectLayout>();
  if (!canvasGroup) canvasGroup = Owner().GetComponent<CanvasGroup>();
}

void BasePanel::Open() {
  if (active) return;
  active = true;
  FindParts();
  // The newest open or close owns the panel's motion, so a quick close-open never fights itself.
  if (RectLayout* r = rectTransform.Get())
    tween::To<RectLayout, glm::vec2>(*r, &Anchored, &SetAnchored, startPosition, fadeTime).ReplaceOthers();
  tween::Scale(GetTransform(), startScale, fadeTime).ReplaceOthers();
  if (CanvasGroup* g = canvasGroup.Get()) {
    // Input is accepted from the first moment of opening and, in Close, refused from the first
    // moment of closing, so a fading panel takes no clicks.
    g->blocksRaycasts = true;
    g->interactable = true;
    if (doFade) tween::To<CanvasGroup, float>(*g, &Alpha, &SetAlpha, 1.0f, fadeTime).ReplaceOthers();
  }
  OnStartPanel.Invoke();
  // Checked after the event, whose handlers may have changed whether the object is active; an
  // inactive panel skips the entrance effects.
  if (!Owner().ActiveInHierarchy()) return;
  StartSequence(ButtonScale());
  StartSequence(ShowCards());
  StartSequence(ShowText());
}

void BasePanel::Close() {
  if (!active) return;
  active = false;
  FindParts();
  if (RectLayout* r = rectTransform.Get())
    tween::To<RectLayout, glm::vec2>(*r, &Anchored, &SetAnchored, targetPos, fadeTime).ReplaceOthers();
  tween::Scale(GetTransform(), targetScale, fadeTime).ReplaceOthers();
  if (CanvasGroup* g = canvasGroup.Get()) {
    if (doFade) tween::To<CanvasGroup, float>(*g, &Alpha, &SetAlpha, 0.0f, fadeTime).ReplaceOthers();
    g->blocksRaycasts = false;
    g->interactable = false;
  }
  OnEndPanel.Invoke();
}

void BasePanel::ChangeSession(int session) {
  // Gameover is the highest value accepted; anything outside 0 to that value is ignored, so the
  // cast yields no number beyond it.
  if (session < 0 || session > static_cast<int>(GameSession::Gameover)) return;
  if (DataHandler* h = DataHandler::instance.Get()) h->currentSession = static_cast<GameSession>(session);
}

void BasePanel::ScaleIn() {
  tween::Scale(GetTransform(), 1.0f, 0.2f);
}

void BasePanel::ScaleOut() {
  tween::Scale(GetTransform(), 0.05f, 0.2f);
}

platform::Sequence BasePanel::ButtonScale() {
  for (std::size_t i = 0; i < scaleObjects.size(); ++i) {
    co_await platform::Wait(0.05f);
    if (platform::SceneObject* o = scaleObjects[i].Get()) tween::Scale(o->GetTransform(), 1.0f, 0.1f);
  }
}

platform::Sequence BasePanel::ShowCards() {
  // Every card is first made transparent and placed at height 200 with zero-length tweens, before
  // any wait, so none is seen in its final place too early.
  for (const auto& ref : transitionCards)
    if (CanvasGroup* card = ref.Get()) {
      tween::To<CanvasGroup, float>(*card, &Alpha, &SetAlpha, 0.0f, 0.0f);
      tween::LocalMoveY(card->GetTransform(), 200.0f, 0.0f);
    }
  for (std::size_t i = 0; i < transitionCards.size(); ++i) {
    // Each card starts cardTime after the one before and takes 0.3 s, so they overlap: at 0.05,
    // the third starts at 0.15 s and lands at 0.45 s.
    co_await platform::Wait(cardTime);
    if (CanvasGroup* card = transitionCards[i].Get()) {
      tween::To<CanvasGroup, float>(*card, &Alpha, &SetAlpha, 1.0f, 0.3f);
      tween::LocalMoveY(card->GetTransform(), 0.0f, 0.3f);
    }
  }
}

platform::Sequence BasePanel::ShowText() {
  // The index is compared with the current size after every wait, so the list may change length
  // while the sequence is suspended.
  for (std::size_t i = 0; i < tweens.size(); ++i) {
    co_await platform::Wait(0.15f);
    if (platform::tween::TweenAnimation* t = tweens[i].Get()) t->Restart();
  }
}

}  // namespace game
