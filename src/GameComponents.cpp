#include "GameComponents.h"

#include "engine/ui/Layout.h"
#include "flow/CanvasMainInstant.h"
#include "ui/ButtonActivePassive.h"
#include "ui/ButtonSubMenu.h"
#include "ui/DisableObjectSeconds.h"
#include "ui/PointerButton.h"
// Core services and economy
#include "economy/CoinsMapper.h"
#include "economy/DailyBonusItem.h"
#include "economy/EconomyScreens.h"
#include "economy/EnergyController.h"
#include "economy/EnergyView.h"
#include "economy/HeroPurchaseContainer.h"
#include "economy/ShopPurchaseContainer.h"
#include "economy/TaskContainer.h"
#include "economy/TaskTotalContainer.h"
#include "economy/ViewDailyBonus.h"
#include "economy/ViewEnergyPanel.h"
#include "economy/ViewResultTasks.h"
#include "economy/ViewShop.h"
#include "economy/ViewTasks.h"
#include "economy/ViewTasksAvailable.h"
#include "progress/MenuXPContainer.h"
// Progress map
#include "progress/CountryInfo.h"
#include "progress/MapCountryCentralizer.h"
#include "progress/MapGestures.h"
#include "progress/ProgressCountry.h"
#include "progress/ProgressLauncher.h"
#include "progress/SvgAlpha.h"
#include "progress/ViewProgress.h"
// Facts, sharing and notifications
#include "facts/AllNewsItem.h"
#include "facts/NotificationManager.h"
#include "facts/ViewAllNews.h"
#include "facts/ViewInterestShare.h"
#include "facts/ViewSharePanel.h"
#include "services/AdMediationWrapper.h"
#include "services/AddressNotice.h"
#include "services/AdsManager.h"
#include "services/AgeController.h"
#include "services/AgeDigit.h"
#include "services/AppUpdater.h"
#include "services/ButtonLanguage.h"
#include "services/ButtonSettings.h"
#include "services/CanvasAdBannerAdapter.h"
#include "services/DamagedSaveNotice.h"
#include "services/LocalizedText.h"
#include "services/ServicesPreview.h"
#include "services/SimulatedAdNetwork.h"
#include "services/SoundClick.h"
#include "services/SoundManager.h"
#include "services/ViewPrivacy.h"
#include "services/ViewRateApp.h"
#include "services/ViewSettings.h"
#include "services/ViewUpdateOffer.h"
// Letter entry
#include "quiz/AnswearContainerLogoLetters.h"
#include "quiz/AnswearLetter.h"
#include "quiz/LetterPanelPreview.h"

// Quiz screen
#include "quiz/AnswearContainer.h"
#include "quiz/QuestionContainer.h"
#include "quiz/QuizGameBack.h"
#include "quiz/QuizMainAnswear.h"
#include "quiz/QuizMainHint.h"
#include "quiz/ViewQuizMain.h"
// Main menu
#include "flow/LevelTypeSelect.h"
#include "flow/ViewMenu.h"
#include "progress/MenuCountryInfo.h"
// Game flow
#include "flow/CanvasMain.h"
#include "flow/ViewLevelUp.h"
#include "flow/ViewNewModeAvailable.h"
#include "flow/ViewPause.h"
#include "flow/ViewResult.h"
#include "flow/ViewRevive.h"
void RegisterGameComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<ButtonActivePassive>();
    r.Register<ButtonSubMenu>();
    r.Register<CanvasMainInstant>();
    r.Register<DisableObjectSeconds>();
    r.Register<PointerButton>();
    // Core services and economy
    r.Register<CoinsMapper>();
    r.Register<EnergyController>();
    r.Register<EnergyView>();
    r.Register<ViewEnergyPanel>();
    r.Register<DailyBonusItem>();
    r.Register<HeroPurchaseContainer>();
    r.Register<ScreenButton>();
    r.Register<ShopPurchaseContainer>();
    r.Register<TaskContainer>();
    r.Register<TaskTotalContainer>();
    r.Register<ViewDailyBonus>();
    r.Register<ViewResultTasks>();
    r.Register<ViewShop>();
    r.Register<ViewTasks>();
    r.Register<ViewTasksAvailable>();
    r.Register<MenuXPContainer>();
    // Progress map
    r.Register<CountryInfo>();
    r.Register<MapCountryCentralizer>();
    r.Register<MapGestures>();
    r.Register<ProgressCountry>();
    r.Register<ProgressLauncher>();
    r.Register<SvgAlpha>();
    r.Register<ViewProgress>();
    // Facts, sharing and notifications
    r.Register<AllNewsItem>();
    r.Register<NotificationManager>();
    r.Register<ViewAllNews>();
    r.Register<ViewInterestShare>();
    r.Register<ViewSharePanel>();
    r.Register<AddressNotice>();
    r.Register<DamagedSaveNotice>();
    r.Register<AdMediationWrapper>();
    r.Register<AgeController>();
    r.Register<AppUpdater>();
    r.Register<AgeDigit>();
    r.Register<AdsManager>();
    r.Register<ButtonLanguage>();
    r.Register<ButtonSettings>();
    r.Register<CanvasAdBannerAdapter>();
    r.Register<LocalizedText>();
    r.Register<ServicesPreview>();
    r.Register<SimulatedAdNetwork>();
    r.Register<SoundClick>();
    r.Register<SoundManager>();
    r.Register<ViewPrivacy>();
    r.Register<ViewRateApp>();
    r.Register<ViewSettings>();
    r.Register<ViewUpdateOffer>();
    // Letter entry
    r.Register<AnswearContainerLogoLetters>();
    r.Register<AnswearLetter>();
    r.Register<LetterPanelPreview>();
    // Quiz screen
    r.Register<AnswearContainer>();
    r.Register<QuestionContainer>();
    r.Register<QuizGameBack>();
    r.Register<QuizMainAnswear>();
    r.Register<QuizMainHint>();
    r.Register<ViewQuizMain>();
    // Main menu
    r.Register<LevelTypeSelect>();
    r.Register<MenuCountryInfo>();
    r.Register<ViewMenu>();
    // Game flow
    r.Register<CanvasMain>();
    r.Register<ViewLevelUp>();
    r.Register<ViewNewModeAvailable>();
    r.Register<ViewPause>();
    r.Register<ViewResult>();
    r.Register<ViewRevive>();
}
