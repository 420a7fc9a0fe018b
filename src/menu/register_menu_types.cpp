/*
 * Registers the menu's panels, animations, buttons and slide components with the reflection
 * registry in one guarded pass, pairing names with member pointers. Derived panels elsewhere build
 * on the BasePanel entry made here, which is why RegisterLevelHangarTypes calls this function
 * before its own registrations. The main-menu controller has a separate function,
 * RegisterMainMenuTypes.
 */
#include "menu/register_menu_types.h"

#include "platform/data/configured_event.h"
#include "platform/data/field_codec.h"
#include "platform/ui/button.h"

#include "menu/base_panel.h"
#include "menu/button_animation.h"
#include "menu/button_extended.h"
#include "menu/image_slider.h"
#include "menu/menu_pannel.h"
#include "menu/menue_manager.h"
#include "menu/panel_animation.h"
#include "menu/slideshow_controller.h"

namespace game {

using platform::RegisterType;

void RegisterMenuTypes() {
  static bool done = false;
  if (done) return;
  // Set before the registrations, so a nested call made while they run returns at once instead of
  // starting over.
  done = true;
  // Comes first because MenuPannel below names BasePanel as its base.
  RegisterType<BasePanel>("BasePanel")
      .Field("scaleObjects", &BasePanel::scaleObjects)
      .Field("OnStartPanel", &BasePanel::OnStartPanel)
      .Field("OnEndPanel", &BasePanel::OnEndPanel)
      .Field("cardTime", &BasePanel::cardTime)
      .Field("transitionCards", &BasePanel::transitionCards)
      .Field("tweens", &BasePanel::tweens)
      .Field("doFade", &BasePanel::doFade)
      .Field("fadeTime", &BasePanel::fadeTime)
      .Field("targetPos", &BasePanel::targetPos)
      .Field("startPosition", &BasePanel::startPosition)
      .Field("targetScale", &BasePanel::targetScale)
      .Field("startScale", &BasePanel::startScale)
      .Field("active", &BasePanel::active)
      .Field("rectTransform", &BasePanel::rectTransform)
      .Field("canvasGroup", &BasePanel::canvasGroup)
      .Op("Open", &BasePanel::Open)
      .Op("Close", &BasePanel::Close)
      .Op("Tick", &BasePanel::Tick)
      .Op("ChangeSession", &BasePanel::ChangeSession)
      .Op("ScaleIn", &BasePanel::ScaleIn)
      .Op("ScaleOut", &BasePanel::ScaleOut)
      .Op("ShowBanner", &BasePanel::ShowBanner)
      .Op("HideBanner", &BasePanel::HideBanner)
      .Op("ShowRectangle", &BasePanel::ShowRectangle)
      .Op("HideRectangle", &BasePanel::HideRectangle);
  // Lists just what MenuPannel adds; Open, Close and the other panel operations come from the
  // BasePanel entry.
  RegisterType<MenuPannel, BasePanel>("MenuPannel")
      .Field("NotEnoughCash", &MenuPannel::NotEnoughCash)
      .Field("NotEnoughGold", &MenuPannel::NotEnoughGold)
      .Field("NotEnoughFuel", &MenuPannel::NotEnoughFuel)
      .Field("panelQueue", &MenuPannel::panelQueue)
      .Op("AddQueue", &MenuPannel::AddQueue)
      .Op("RemoveQueue", &MenuPannel::RemoveQueue);
  // canvasGroup is exposed, but OnStart overwrites it with the owner's component, so a value set
  // before then is lost. The durations and punchScale are read while the sequence runs.
  RegisterType<PanelAnimation>("PanelAnimation")
      .Field("fadeInDuration", &PanelAnimation::fadeInDuration)
      .Field("fadeDelay", &PanelAnimation::fadeDelay)
      .Field("punchDuration", &PanelAnimation::punchDuration)
      .Field("punchScale", &PanelAnimation::punchScale)
      .Field("canvasGroup", &PanelAnimation::canvasGroup)
      .Field("elements", &PanelAnimation::elements);
  RegisterType<ButtonAnimation>("ButtonAnimation")
      .Field("btn", &ButtonAnimation::btn)
      .Field("upScale", &ButtonAnimation::upScale)
      .Op("Anim", &ButtonAnimation::Anim);
  // The base is the platform's own Button, which this function does not register itself.
  RegisterType<ButtonExtended, platform::ui::Button>("ButtonExtended")
      .Field("OnInteractable", &ButtonExtended::OnInteractable)
      .Field("OnNotInteractable", &ButtonExtended::OnNotInteractable);
  RegisterType<ImageSlider>("ImageSlider")
      .Field("imageTransforms", &ImageSlider::imageTransforms)
      .Field("slideInterval", &ImageSlider::slideInterval)
      .Field("fadeInDuration", &ImageSlider::fadeInDuration)
      .Field("zoomInDuration", &ImageSlider::zoomInDuration)
      .Field("fadeOutDuration", &ImageSlider::fadeOutDuration)
      .Field("currentIndex", &ImageSlider::currentIndex);
  // Registered by name alone, with no fields or operations of its own listed.
  RegisterType<SlideshowController>("SlideshowController");
}

}  // namespace game
