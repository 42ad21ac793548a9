#include "services/AgeController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "services/AdMediationWrapper.h"
#include "state/Vars.h"

void AgeController::Reflect(engine::FieldVisitor& v) {
    v.RequiredField("scroll", scroll);
    v.RequiredField("btnOk", btnOk);
    v.RequiredField("ageDigit", ageDigit);
    v.RequiredField("ageDigitOff", ageDigitOff);
    v.RequiredField("ageWindow", ageWindow);
    v.RequiredField("vlg", vlg);
}

void AgeController::Awake() {
    instance = this;
}

void AgeController::OnDestroy() {
    valueListener.Reset();
    dragListener.Reset();
    scrollListener.Reset();
    if (instance == this) instance = nullptr;
}

double AgeController::NextUpdateDue() const {
    using engine::Input;
    using engine::Key;
    // A held developer key moves the list every frame; the rest is input.
    return Input::GetKey(Key::Num1) || Input::GetKey(Key::Num2) || Input::GetKey(Key::Num3) ? kEveryFrame
                                                                                            : kNever;
}

void AgeController::Update() {
    if (!scroll->content || _listRects.empty()) return;
    // A new drag takes over from a snap still waiting for the last one.
    if (cor && scroll->IsDragging()) StopCoroutine(cor);
    // Developer keys: jump along the list while held.
    using engine::Input;
    using engine::Key;
    if (Input::GetKey(Key::Num1))
        SetOffset(8100);
    else if (Input::GetKey(Key::Num2))
        SetOffset(4050);
    else if (Input::GetKey(Key::Num3))
        SetOffset(810);
    if (!ageWindow->ActiveInHierarchy() || scroll->IsDragging()) return;
    if (Input::GetKeyDown(Key::Up)) Turn(-1);
    if (Input::GetKeyDown(Key::Down)) Turn(1);
    if (Input::GetKeyDown(Key::PageUp)) Turn(-kPageRows);
    if (Input::GetKeyDown(Key::PageDown)) Turn(kPageRows);
    if (Input::GetKeyDown(Key::Enter) && btnOk->IsInteractable()) btnOk->Click();
}

std::size_t AgeController::NearestRow() const {
    const float a = scroll->content->rect.anchoredPosition.y;
    const float step = Step();
    if (!(step > 0) || a <= 0) return 0;
    const auto index = static_cast<std::size_t>(std::lround(a / step));
    return std::min(index, _listRects.size() - 1);
}

void AgeController::Turn(int rows) {
    if (_listRects.empty() || !scroll->content) return;
    StopCoroutine(cor);
    cor = {};
    scroll->StopMovement();
    const int last = static_cast<int>(_listRects.size()) - 1;
    const int index = std::clamp(static_cast<int>(NearestRow()) + rows, 0, last);
    Clic(_listRects[static_cast<std::size_t>(index)].Digit->Number());
    SetOffset(Step() * static_cast<float>(index));
}

void AgeController::OnWheel() {
    // A notch turns one row (the list's wheel step is a row); a touchpad's finer steps pick the
    // nearest row at once, and the snap settles it once the wheel stops.
    if (_listRects.empty() || !scroll->content) return;
    Clic(_listRects[NearestRow()].Digit->Number());
    EndDrag();
}

void AgeController::ClearRows() {
    for (engine::GameObject* o : _listRects2)
        if (o) o->Destroy();
    for (RectAndScr& r : _listRects)
        if (r.RectTransform) r.RectTransform->Destroy();
    _listRects2.clear();
    _listRects.clear();
    _rectLastItem = nullptr;
}

engine::Routine AgeController::Init() {
    finished = false;
    confirmed = false;
    _currentAge = 0;
    StopCoroutine(cor);
    ageDigit->gameObject().SetActive(true);
    ageDigitOff->SetActive(true);
    ClearRows();

    if (Vars::AgePlayer.Value() > 0 || !scroll->content) {
        ageWindow->SetActive(false);
        finished = true;
        co_return;
    }
    ageWindow->SetActive(true);

    engine::GameObject& rowParent = *ageDigit->gameObject().Parent();
    for (int num = kOldest; num >= 1; --num) {
        engine::GameObject* row = engine::GameObject::Instantiate(ageDigit->gameObject(), &rowParent);
        auto* digit = row->GetComponent<AgeDigit>();
        digit->actionClic = [this](int n) { Clic(n); };
        digit->Init(num);
        _listRects.push_back({row, digit});
    }
    // Blank rows let the first and last numbers reach the middle of the window. All three go
    // on the rebuild list, so a second run (after a reset) does not stack blanks at the top.
    engine::GameObject& blankParent = *ageDigitOff->Parent();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* blank = engine::GameObject::Instantiate(*ageDigitOff, &blankParent);
        _listRects2.push_back(blank);
        if (i == 1) _rectLastItem = blank;
        if (i == 2) blank->SetAsFirstSibling();
    }

    ageDigit->gameObject().SetActive(false);
    ageDigitOff->SetActive(false);
    // The list holds every row: sized from their count, so the youngest ages can be reached.
    const float rowHeight = ageDigitOff->rect.sizeDelta.y;
    const float spacing = vlg->spacing;
    const int rows = static_cast<int>(_listRects.size() + _listRects2.size());
    const float padding = vlg->paddingTop + vlg->paddingBottom;
    scroll->content->rect.sizeDelta.y =
        static_cast<float>(rows) * rowHeight + static_cast<float>(rows - 1) * spacing + padding;
    btnOk->interactable = false;
    btnOk->RemoveAllListeners();
    okClick = btnOk->onClick.Add([this] { Ok(); });

    co_await engine::WaitFrame();
    co_await engine::WaitFrame();
    _spacing = vlg->spacing;
    _height = _rectLastItem ? _rectLastItem->rect.sizeDelta.y : rowHeight;
    SetOffset(Step() * static_cast<float>(kOldest - kStartAge));
    valueListener = scroll->onValueChanged.Add([this](engine::Vector2 v) { _lastValue = v.y; });
    dragListener = scroll->onEndDrag.Add([this] { EndDrag(); });
    scrollListener = scroll->onScroll.Add([this](float) { OnWheel(); });

    co_await engine::WaitUntil([this] { return confirmed; });
    finished = true;
}

void AgeController::SetOffset(float offset) {
    if (scroll->content) scroll->content->rect.anchoredPosition.y = offset;
}

void AgeController::EndDrag() {
    StopCoroutine(cor);
    cor = StartCoroutine(SetCurrecnt());
}

engine::Routine AgeController::SetCurrecnt() {
    co_await engine::WaitSeconds(kSnapSeconds);
    cor = {};
    if (!scroll->content || _listRects.empty()) co_return;
    scroll->StopMovement();
    const float a = scroll->content->rect.anchoredPosition.y;
    // Row i owns the offsets up to halfway to the next row; past the last row, the last.
    const float top = _listRects.front().RectTransform->rect.anchoredPosition.y;
    std::size_t index = _listRects.size() - 1;
    for (std::size_t i = 0; i < _listRects.size(); ++i) {
        const float depth =
            i == 0 ? Step() / 2 : top - _listRects[i].RectTransform->rect.anchoredPosition.y + Step() / 2;
        if (a <= depth) {
            index = i;
            break;
        }
    }
    engine::Log::Info("iterator " + std::to_string(index));
    Clic(_listRects[index].Digit->Number());
    SetOffset(Step() * static_cast<float>(index));
}

void AgeController::Clic(int num) {
    _currentAge = num;
    engine::Log::Info("current Age " + std::to_string(num));
    btnOk->interactable = true;
}

void AgeController::Ok() {
    if (_currentAge <= 0) return;
    engine::Log::Info("current Age " + std::to_string(_currentAge));
    Vars::AgePlayer.SetValue(_currentAge);
    // After a reset the advertising network runs already with the old age's flags.
    if (AdMediationWrapper::Exists()) AdMediationWrapper::Instance()->ApplyAgeFlags();
    confirmed = true;
    ageWindow->SetActive(false);
}
