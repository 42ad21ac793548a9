#include "services/AgeDigit.h"

#include <string>

void AgeDigit::Init(int num) {
    _number = static_cast<std::uint8_t>(num);
    gameObject().name = std::to_string(_number);  // scripts tap a row by its number
    txtNumber->SetText(std::to_string(_number));
    btnNumber->RemoveAllListeners();
    click = btnNumber->onClick.Add([this] { Clic(); });
}

void AgeDigit::Clic() {
    if (actionClic) actionClic(_number);
}
