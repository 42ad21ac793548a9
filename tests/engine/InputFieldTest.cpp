#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A search field near the top with its text and placeholder, and a button lower down.
class InputFieldTest : public testing_support::EngineFixture {
protected:
    engine::Connections connections;
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes, ends;
    int otherClicks = 0;

    void SetUp() override {
        EngineFixture::SetUp();
        field = MakeField("Field", {0, 400});
        label = field->textComponent;
        hint = static_cast<Text*>(field->placeholder);
        connections.Add(field->onValueChanged.Add([this](const std::string& t) { changes.push_back(t); }));
        connections.Add(field->onEndEdit.Add([this](const std::string& t) { ends.push_back(t); }));
        GameObject* other = Canvas().CreateChild("Other");
        other->rect.anchoredPosition = {0, -400};
        other->AddComponent<Image>();
        connections.Add(other->AddComponent<Button>()->onClick.Add([this] { ++otherClicks; }));
        Frame();
    }

    InputField* MakeField(const std::string& name, Vector2 at) {
        GameObject* o = Canvas().CreateChild(name);
        o->rect.anchoredPosition = at;
        o->rect.sizeDelta = {600, 100};
        o->AddComponent<Image>();
        auto* f = o->AddComponent<InputField>();
        GameObject* t = o->CreateChild("Text");
        t->rect.Stretch();
        f->textComponent = t->AddComponent<Text>();
        f->textComponent->alignment = TextAnchor::MiddleLeft;
        GameObject* p = o->CreateChild("Placeholder");
        p->rect.Stretch();
        auto* ph = p->AddComponent<Text>();
        ph->text = "Search";
        f->placeholder = ph;
        return f;
    }

    void Type(const std::string& utf8) {
        automation->TypeText(utf8);
        Frame();
    }
    void Press(Key key) {
        automation->PressKey(key, [this] { Frame(); });
        Frame();
    }
    int Carets(const InputField& f) const {
        int n = 0;
        for (const auto& c : f.textComponent->gameObject().Children()) n += c->name == "Caret";
        return n;
    }
};

TEST_F(InputFieldTest, TapFocusesAndTypingEditsByCodePoint) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->Text(), "");
    ASSERT_TRUE(Tap("Field"));
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(backend.TextInputActive());

    Type("Zü");
    Type("rich");
    EXPECT_EQ(label->text, "Zürich");
    EXPECT_FALSE(hint->Enabled());
    Press(Key::Backspace);
    Press(Key::Backspace);
    Press(Key::Backspace);
    Press(Key::Backspace);
    Press(Key::Backspace);
    EXPECT_EQ(field->Text(), "Z") << "the two bytes of ü go as one";
    Press(Key::Backspace);
    Press(Key::Backspace);  // on an empty text: nothing to remove, nothing to report
    EXPECT_EQ(field->Text(), "");
    EXPECT_TRUE(hint->Enabled());
    const std::vector<std::string> want{"Zü", "Zürich", "Züric", "Züri", "Zür", "Zü", "Z", ""};
    EXPECT_EQ(changes, want);
    EXPECT_TRUE(ends.empty());
}

TEST_F(InputFieldTest, EditingEndsOnEnterOnATapElsewhereAndOnAnotherFieldTakingFocus) {
    InputField* second = MakeField("Second", {0, 0});
    Frame();
    enum class How { Enter, TapElsewhere, OtherField, Disable };
    for (How how : {How::Enter, How::TapElsewhere, How::OtherField, How::Disable}) {
        SCOPED_TRACE(static_cast<int>(how));
        ends.clear();
        ASSERT_TRUE(Tap("Field"));
        Type("Oslo");
        ASSERT_TRUE(Tap("Field")) << "tapping the focused field keeps it focused";
        ASSERT_TRUE(field->IsFocused());
        switch (how) {
            case How::Enter:
                Press(Key::Enter);
                break;
            case How::TapElsewhere:
                Tap("Other");
                break;
            case How::OtherField:
                Tap("Second");
                break;
            case How::Disable:
                field->gameObject().SetActive(false);
                break;
        }
        EXPECT_FALSE(field->IsFocused());
        EXPECT_EQ(ends, std::vector<std::string>{"Oslo"});
        EXPECT_EQ(backend.TextInputActive(), how == How::OtherField);
        field->gameObject().SetActive(true);
        second->DeactivateInputField();
        Type("x");
        EXPECT_EQ(field->Text(), "Oslo");
        field->SetText("");
    }
    EXPECT_EQ(otherClicks, 1) << "the tap that ends the edit still reaches its button";
}

TEST_F(InputFieldTest, TypingKeepsToTheLimitAndTheContentType) {
    using CT = InputField::ContentType;
    struct Case {
        CT type;
        int limit;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {CT::Standard, 5, "Ελλάδα!", "Ελλάδ"},
        {CT::Standard, 0,
         "a\tb\nc\x7f"
         "d",
         "abcd"},
        {CT::Standard, 0, "ok\xC3", "ok"},  // a broken sequence is dropped
        {CT::IntegerNumber, 0, "-12a3-4", "-1234"},
        {CT::IntegerNumber, 3, "12345", "123"},
        {CT::DecimalNumber, 0, "-1.5.2x", "-1.52"},
        {CT::Alphanumeric, 0, "São Tomé 2", "SoTom2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetText("");
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->ActivateInputField();
        Type(c.typed);
        EXPECT_EQ(field->Text(), c.kept);
        Type("9");
        if (c.limit > 0) {
            EXPECT_EQ(field->Text(), c.kept) << "full";
        }
        field->DeactivateInputField();
    }
    field->contentType = CT::IntegerNumber;
    field->characterLimit = 4;
    field->SetText("x12345");
    EXPECT_EQ(field->Text(), "1234") << "set text obeys the same rules";
}

// A browser can hand over a lone surrogate and a file any bytes: only well-formed UTF-8 is
// kept, so the search and everything after it read valid text.
TEST_F(InputFieldTest, IllFormedBytesNeverReachTheText) {
    struct Case {
        const char* given;
        const char* kept;
    } cases[] = {
        {"a\xED\xA0\x80"
         "b",
         "ab"},  // an encoded surrogate
        {"a\xC0\xAF"
         "b",
         "ab"},  // an overlong '/'
        {"a\xF4\x90\x80\x80"
         "b",
         "ab"},  // past U+10FFFF
        {"a\xE2\x82"
         "b€",
         "ab€"},  // cut short
    };
    for (const Case& c : cases) {
        field->SetText(c.given);
        EXPECT_EQ(field->Text(), c.kept) << "set";
        field->SetText("");
        field->ActivateInputField();
        Type(c.given);
        EXPECT_EQ(field->Text(), c.kept) << "typed";
        field->DeactivateInputField();
    }
}

TEST_F(InputFieldTest, SetTextReportsOnlyRealChanges) {
    field->SetText("Peru");
    field->SetText("Peru");
    field->SetTextWithoutNotify("Chile");
    EXPECT_EQ(changes, std::vector<std::string>{"Peru"});
    EXPECT_EQ(label->text, "Chile");
    EXPECT_FALSE(hint->Enabled());
    field->SetText("");
    EXPECT_TRUE(hint->Enabled());
    EXPECT_EQ(changes.back(), "");
    EXPECT_FALSE(field->IsFocused()) << "setting the text does not focus";
}

TEST_F(InputFieldTest, CaretBlinksAtTheTextEndWhileFocused) {
    field->ActivateInputField();
    Type("Lima");
    Image* caret = field->Caret();
    ASSERT_NE(caret, nullptr);
    EXPECT_EQ(&caret->gameObject(), label->gameObject().Find("Caret"));
    const float width = backend.MeasureText(0, label->fontSize, "Lima");
    EXPECT_NEAR(caret->gameObject().rect.anchoredPosition.x, width, 0.01);

    Seconds(0.25);
    EXPECT_TRUE(caret->Enabled());
    Seconds(0.5);
    EXPECT_FALSE(caret->Enabled());
    Seconds(0.5);
    EXPECT_TRUE(caret->Enabled());

    label->alignment = TextAnchor::MiddleCenter;
    Type("s");
    EXPECT_NEAR(caret->gameObject().rect.anchoredPosition.x,
                (600 + backend.MeasureText(0, label->fontSize, "Limas")) / 2, 0.01);
    field->DeactivateInputField();
    Frame();
    EXPECT_FALSE(caret->Enabled());
}

TEST_F(InputFieldTest, ACopiedFieldUsesItsOwnText) {
    field->ActivateInputField();
    Type("Rome");
    field->DeactivateInputField();
    GameObject* copy = GameObject::Instantiate(field->gameObject(), &Canvas());
    copy->rect.anchoredPosition = {0, -700};
    auto* copied = copy->GetComponent<InputField>();
    EXPECT_EQ(copied->Text(), "Rome");
    EXPECT_FALSE(copied->IsFocused());
    copied->ActivateInputField();
    Type("o");
    EXPECT_EQ(copied->Text(), "Romeo");
    EXPECT_EQ(field->Text(), "Rome");
    EXPECT_EQ(copied->textComponent, copy->Find("Text")->GetComponent<Text>());
    EXPECT_EQ(Carets(*copied), 1) << "the copy's caret came with it; no second one is made";
    EXPECT_EQ(&copied->Caret()->gameObject(), copy->Find("Text/Caret"));
}

TEST_F(InputFieldTest, NoFocusWhenNotInteractable) {
    field->interactable = false;
    Tap("Field");
    EXPECT_FALSE(field->IsFocused());
    field->interactable = true;
    field->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    field->ActivateInputField();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(backend.TextInputActive());
}

}  // namespace
