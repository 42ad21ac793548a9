#include "progress/ViewProgress.h"

#include <algorithm>
#include <map>
#include <set>

#include "content/Geography.h"
#include "content/Levels.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"
#include "progress/SearchText.h"
#include "progress/SvgAlpha.h"
#include "services/Localization.h"
#include "services/LocalizedText.h"
#include "state/AnsweredCountries.h"

void ViewProgress::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("txtHeader", txtHeader);
    v.Field("headerKey", headerKey);
    v.RequiredField("ObjInstance", ObjInstance);
    v.RequiredField("countryInfo", countryInfo);
    v.RequiredField("mapCountry", mapCountry);
    v.RequiredField("scrollRect", scrollRect);
    v.RequiredField("btnReturn", btnReturn);
    v.RequiredField("btnSearch", btnSearch);
    v.RequiredField("inputSearch", inputSearch);
    v.RequiredField("btnClose", btnClose);
    v.RequiredField("goNothingFound", goNothingFound);
    v.Field("continentNames", continentNames);
    v.Field("continentScales", continentScaleValues);
    v.Field("continentColors", continentColors);
    v.Field("drawingsFolder", drawingsFolder);
    v.Field("highlightAlpha", highlightAlpha);
    v.Field("dimmedAlpha", dimmedAlpha);
}

bool ViewProgress::IsOceania(const std::string& c) {
    return Geography::ContinentOf(c) == "Oceania";
}

bool ViewProgress::InContinent(const std::string& countryContinent, const std::string& continent) {
    return Geography::SameContinent(countryContinent, continent);
}

float ViewProgress::ScrollTarget(float entryY, float cellHeight, float contentHeight, float bottomPadding) {
    const float span = contentHeight - bottomPadding;
    if (!(span > 0)) return 1;
    const float a = (entryY + cellHeight * 0.5f) / span + 1;
    return std::clamp(a + (1 - a) * -0.015f, 0.f, 1.f);
}

void ViewProgress::Awake() {
    continentScales.clear();
    for (std::size_t i = 0; i < continentNames.size(); ++i) {
        ContinentInfo c;
        c.Name = continentNames[i];
        if (i < continentScaleValues.size()) c.Scale = continentScaleValues[i];
        if (i < continentColors.size()) c.color = continentColors[i];
        continentScales.push_back(c);
    }
    BuildGrid();
    countryInfo->Hide();
    if (scrollRect && scrollRect->content)
        gridLayout = scrollRect->content->GetComponent<engine::GridLayoutGroup>();
    if (!languageSub.Connected())
        languageSub = Localization::OnLanguageChanged.Add([this](const std::string& l) { OnLanguage(l); });
    btnReturn->RemoveAllListeners();
    connections.Add(btnReturn->onClick.Add([this] { ResetToWorldMap(); }));
    btnReturn->gameObject().SetActive(false);
    btnSearch->RemoveAllListeners();
    connections.Add(btnSearch->onClick.Add([this] { ToggleSearch(); }));
    connections.Add(inputSearch->onValueChanged.Add([this](const std::string&) { ApplyFilter(); }));
    inputSearch->gameObject().SetActive(false);
    btnClose->RemoveAllListeners();
    connections.Add(btnClose->onClick.Add([this] { Hide(); }));
    // The map's continent labels: each names its continent by its text key.
    if (mapCountry->goTexts) {
        for (const auto& child : mapCountry->goTexts->Children()) {
            auto* button = child->GetComponent<engine::Button>();
            if (!button) continue;
            auto* localized = child->GetComponentInChildren<LocalizedText>(true);
            const std::string key = localized ? localized->key : child->name;
            button->RemoveAllListeners();
            connections.Add(button->onClick.Add([this, key] { OnContinentClick(key); }));
        }
    }
    UpdateHeader();
    MonoView::Awake();
}

void ViewProgress::OnEnable() {
    // Registration switches the view on and off again: the drawings wait for a real showing.
    if (gameObject().ActiveInHierarchy() && IsActive()) {
        BuildHighlights();
        UpdateVisibleFlags();
        UpdateTicks();
    }
}

void ViewProgress::UpdateTicks() {
    // The tick means one thing: this country has been answered correctly at least once.
    const std::set<std::string> answered = AnsweredCountries::Read();
    for (ProgressCountry* entry : AllCountries)
        if (entry && entry->Country())
            entry->SetCountry(entry->Country(), answered.count(entry->Country()->Country)
                                                    ? ProgressCountry::State::Completed
                                                    : ProgressCountry::State::Invisible);
}

void ViewProgress::UpdateVisibleFlags() {
    if (!scrollRect->content || !gridLayout) return;
    engine::GameObject* viewport = scrollRect->viewport ? scrollRect->viewport : &scrollRect->gameObject();
    const float viewHeight = viewport->Size().y;
    const float offset = scrollRect->content->rect.anchoredPosition.y;  // how far the top is scrolled up
    flagsOffset = offset;
    const float rowHeight = gridLayout->cellSize.y + gridLayout->spacing.y;
    if (!(rowHeight > 0)) return;
    const int columns = std::max(1, gridLayout->Columns());
    // Rows from where the grid will place them: the layout may not have run yet this frame.
    int index = 0;
    for (ProgressCountry* e : AllCountries) {
        if (!e->flagSprite) continue;
        bool shown = false;
        if (e->gameObject().ActiveSelf()) {
            const float top = gridLayout->paddingTop + static_cast<float>(index / columns) * rowHeight;
            shown = top + rowHeight >= offset - rowHeight && top <= offset + viewHeight + rowHeight;
            ++index;
        }
        if (e->flagSprite->Enabled() != shown) e->flagSprite->SetEnabled(shown);
    }
}

void ViewProgress::OnDestroy() {
    countrySelects.clear();
    languageSub.Reset();
}

void ViewProgress::BuildGrid() {
    AllCountries.clear();
    countrySelects.clear();
    Levels* levels = Levels::Instance();
    Geography* geo = Geography::Instance();
    if (!levels || !geo) return;
    const auto& list = levels->GetList(LevelType::Title_Logo);
    const auto& active = geo->ActiveCountries();
    engine::GameObject& tmpl = ObjInstance->gameObject();
    std::vector<const Geography::Container*> listed;
    // Entry 0 is the tutorial level; the list may repeat a country (its trailing filler does),
    // and the grid shows each country once.
    for (std::size_t i = 1; i < list.size(); ++i) {
        auto it = std::find_if(active.begin(), active.end(),
                               [&](const Geography::Record& r) { return r->Country == list[i].Country; });
        if (it == active.end()) continue;
        if (std::find(listed.begin(), listed.end(), it->get()) != listed.end()) continue;
        listed.push_back(it->get());
        engine::GameObject* copy = engine::GameObject::Instantiate(tmpl, tmpl.Parent());
        copy->name = (*it)->Country;
        auto* entry = copy->GetComponent<ProgressCountry>();
        entry->SetCountry(*it, ProgressCountry::State::Invisible);  // ticked when shown
        copy->SetAsLastSibling();
        copy->SetActive(true);
        AllCountries.push_back(entry);
        countrySelects.push_back(
            entry->OnCountrySelect.Add([this](ProgressCountry* e) { OnCountrySelect(e); }));
    }
    tmpl.SetActive(false);
}

void ViewProgress::BuildHighlights() {
    if (highlightsBuilt || !mapCountry->spriteCountry || !mapCountry->spriteMap) return;
    highlightsBuilt = true;
    engine::Resources* res = engine::Resources::CurrentOrNull();
    Geography* geo = Geography::Instance();
    if (!res || !geo) return;
    // Drawings are named "<Title>_<code>"; the catalogue knows countries by their ISO code.
    std::map<std::string, std::string> byCode;
    for (const std::string& name : res->List(drawingsFolder, {".png"})) {
        const auto us = name.rfind('_');
        if (us != std::string::npos) byCode[name.substr(us + 1)] = name;
    }
    const engine::Vector2 mapSize = mapCountry->spriteMap->rect.sizeDelta;
    for (ContinentInfo& c : continentScales) {
        engine::GameObject* h = mapCountry->spriteCountry->CreateChild("Highlight_" + c.Name);
        struct Piece {
            const engine::Sprite* sprite;
            engine::Rect rect;  // map units from the map's centre, y up
        };
        std::vector<Piece> pieces;
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const auto& country : geo->ActiveCountries()) {
            if (!InContinent(country->Continent, c.Name)) continue;
            std::string code = country->ISO;
            std::transform(code.begin(), code.end(), code.begin(),
                           [](unsigned char ch) { return std::tolower(ch); });
            auto found = byCode.find(code);
            if (found == byCode.end()) continue;
            const auto* sprite = res->Load<engine::Sprite>(found->second, true);
            if (!sprite || sprite->width <= 0 || sprite->height <= 0) continue;
            // The build crops each drawing to its bounds and notes where it sat in the frame.
            float x = 0, y = 0, fw = static_cast<float>(sprite->width),
                  fh = static_cast<float>(sprite->height);
            if (const auto* crop = res->LoadJson(found->second + ".crop"); crop && crop->is_object()) {
                x = crop->value("x", 0.f);
                y = crop->value("y", 0.f);
                fw = crop->value("frameWidth", fw);
                fh = crop->value("frameHeight", fh);
            }
            if (fw <= 0 || fh <= 0) continue;
            const float sx = mapSize.x / fw, sy = mapSize.y / fh;
            const float w = static_cast<float>(sprite->width) * sx,
                        hgt = static_cast<float>(sprite->height) * sy;
            const float left = x * sx - mapSize.x * 0.5f, top = mapSize.y * 0.5f - y * sy;
            pieces.push_back({sprite, {left, top - hgt, w, hgt}});
        }
        // The zoom centre: the drawings' centres weighted by their size. A drawing wider than
        // half the map wraps round the date line (islands on both edges) and is left out, as
        // are small islands far from their continent's mass by their small weight.
        double weight = 0, cx = 0, cy = 0;
        auto gather = [&](bool all) {
            for (const Piece& p : pieces) {
                if (!all && p.rect.width > mapSize.x * 0.5f) continue;
                const double a = static_cast<double>(p.rect.width) * p.rect.height;
                weight += a;
                cx += a * (p.rect.x + p.rect.width * 0.5);
                cy += a * (p.rect.y + p.rect.height * 0.5);
                minX = std::min(minX, p.rect.x);
                maxX = std::max(maxX, p.rect.xMax());
                minY = std::min(minY, p.rect.y);
                maxY = std::max(maxY, p.rect.yMax());
            }
        };
        gather(false);
        if (weight <= 0) gather(true);
        h->rect.anchorMin = h->rect.anchorMax = h->rect.pivot = {0.5f, 0.5f};
        if (weight <= 0) {
            h->rect.sizeDelta = {0, 0};
            h->rect.anchoredPosition = {0, 0};
        } else {
            h->rect.sizeDelta = {maxX - minX, maxY - minY};
            h->rect.anchoredPosition = {static_cast<float>(cx / weight), static_cast<float>(cy / weight)};
        }
        for (const Piece& p : pieces) {
            engine::GameObject* o = h->CreateChild("Drawing");
            o->rect.anchorMin = o->rect.anchorMax = o->rect.pivot = {0.5f, 0.5f};
            o->rect.sizeDelta = {p.rect.width, p.rect.height};
            o->rect.anchoredPosition = {p.rect.x + p.rect.width * 0.5f - h->rect.anchoredPosition.x,
                                        p.rect.y + p.rect.height * 0.5f - h->rect.anchoredPosition.y};
            auto* image = o->AddComponent<engine::Image>();
            image->sprite = p.sprite;
            image->raycastTarget = false;
            image->color = c.color;
            image->color.a = highlightAlpha;
            o->AddComponent<SvgAlpha>()->spriteRenderer = image;
            ++drawingCount;
        }
        c.Sprite = h;
    }
    FadeHighlights(0);
}

void ViewProgress::FadeHighlights(float seconds) {
    for (const ContinentInfo& c : continentScales) {
        if (!c.Sprite) continue;
        const float alpha = !continentInfo ? highlightAlpha : (&c == continentInfo ? 1.f : dimmedAlpha);
        for (const auto& child : c.Sprite->Children())
            if (auto* fade = child->GetComponent<SvgAlpha>()) fade->FadeTo(alpha, seconds);
    }
}

void ViewProgress::ReapplyFocus() {
    if (continentInfo)
        mapCountry->SetActive(continentInfo->Sprite ? continentInfo->Sprite : &gameObject(),
                              continentInfo->Sprite, continentInfo->Scale);
    else
        mapCountry->SetActive(nullptr, nullptr, 0);
    FadeHighlights(continentInfo ? MapCountryCentralizer::kFocusSeconds
                                 : MapCountryCentralizer::kWorldSeconds);
}

void ViewProgress::OnContinentClick(const std::string& key) {
    if (continentInfo && continentInfo->Name == key) {
        // Clearing the selection also brings the map back to the world.
        continentInfo = nullptr;
        ReapplyFocus();
        ApplyFilter();
        UpdateHeader();
        return;
    }
    auto it = std::find_if(continentScales.begin(), continentScales.end(),
                           [&](const ContinentInfo& c) { return c.Name == key; });
    if (it == continentScales.end()) {
        engine::Log::Warning("progress: no continent is configured for the label '" + key + "'");
        return;
    }
    continentInfo = &*it;
    ApplyFilter();
    UpdateHeader();
    ReapplyFocus();
}

void ViewProgress::ResetToWorldMap() {
    if (countryInfo->gameObject().ActiveSelf() || !continentInfo) return;
    continentInfo = nullptr;
    ReapplyFocus();
    ApplyFilter();
    UpdateHeader();
}

bool ViewProgress::SearchOpen() const {
    return inputSearch->gameObject().ActiveSelf();
}

void ViewProgress::ToggleSearch() {
    if (!SearchOpen()) {
        inputSearch->gameObject().SetActive(true);
        inputSearch->ActivateInputField();
    } else {
        inputSearch->DeactivateInputField();
        inputSearch->gameObject().SetActive(false);
        ResetSearch();
    }
}

void ViewProgress::ResetSearch() {
    inputSearch->SetTextWithoutNotify("");
    // The continent filter stays: only the name filter goes.
    ApplyFilter();
}

void ViewProgress::ApplyFilter() {
    const std::string needle = SearchOpen() ? inputSearch->Text() : std::string();
    int shown = 0;
    for (ProgressCountry* e : AllCountries) {
        const auto& country = e->Country();
        bool show = country != nullptr;
        if (show && continentInfo) show = InContinent(country->Continent, continentInfo->Name);
        if (show && !needle.empty()) show = SearchText::Contains(e->LocalizedName(), needle);
        if (e->gameObject().ActiveSelf() != show) e->gameObject().SetActive(show);
        shown += show;
    }
    goNothingFound->SetActive(!needle.empty() && shown == 0);
    UpdateVisibleFlags();
}

void ViewProgress::UpdateHeader() {
    txtHeader->SetText(Localization::LocalizeAsKey(continentInfo ? continentInfo->Name : headerKey));
}

void ViewProgress::OnLanguage(const std::string& language) {
    for (ProgressCountry* e : AllCountries) e->ApplyLocalization(language);
    UpdateHeader();
    ApplyFilter();
}

void ViewProgress::OnCountrySelect(ProgressCountry* entry) {
    if (!entry || !entry->Country()) return;  // an entry without a country does nothing
    auto close = [this] {
        countryInfo->Hide();
        ReapplyFocus();
    };
    if (countryInfo->Country() == entry->Country() && countryInfo->gameObject().ActiveSelf()) {
        close();
        return;
    }
    if (scrollRect->content && gridLayout) {
        const float target = ScrollTarget(entry->gameObject().rect.anchoredPosition.y, gridLayout->cellSize.y,
                                          scrollRect->content->rect.sizeDelta.y, gridLayout->paddingBottom);
        if (scrollTween) engine::Tweens::Current().Kill(scrollTween);
        engine::ScrollRect* sr = scrollRect;
        scrollRect->StopMovement();
        scrollTween = engine::Tweens::Number(*this, sr->VerticalNormalizedPosition(), target, kScrollSeconds,
                                             [sr](float v) { sr->SetVerticalNormalizedPosition(v); })
                          .SetTarget(sr)
                          .Id();
    }
    countryInfo->Show(entry->Country(), close);
}

double ViewProgress::NextUpdateDue() const {
    // Each of Update's follow-ups, while it has not caught up.
    if (scrollRect->content && scrollRect->content->rect.anchoredPosition.y != flagsOffset)
        return kEveryFrame;
    const bool panelOpen = countryInfo->gameObject().ActiveSelf();
    if (scrollRect->Enabled() == panelOpen) return kEveryFrame;
    if (btnReturn->gameObject().ActiveSelf() != (!countryInfo->Country() && continentInfo))
        return kEveryFrame;
    return kNever;
}

void ViewProgress::Update() {
    MonoView::Update();
    // The list moved (a drag, the wheel, the scroll to a tapped entry): other rows are in view.
    if (scrollRect->content && scrollRect->content->rect.anchoredPosition.y != flagsOffset)
        UpdateVisibleFlags();
    const bool panelOpen = countryInfo->gameObject().ActiveSelf();
    if (scrollRect->Enabled() == panelOpen) scrollRect->SetEnabled(!panelOpen);
    const bool show = !countryInfo->Country() && continentInfo;
    if (btnReturn->gameObject().ActiveSelf() != show) btnReturn->gameObject().SetActive(show);
}
