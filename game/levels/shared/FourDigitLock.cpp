/*
 * A box tap clicks, then hands this level and the label picked by the item's tag to CodeBoxes.
 */
#include "levels/shared/FourDigitLock.h"

#include "core/ControlAudio.h"
#include "levels/shared/CodeBoxes.h"

void FourDigitLock::buttonPlay(eng::MenuItem* item) {
    if (isBusy || isDone) return;
    ControlAudio::runSoundButtonNumber();
    CodeBoxes::stepDigitAndJudge(*this, arrLabel[item->getTag()]);
}

bool FourDigitLock::isCheckWin() {
    return CodeBoxes::matches(arrLabel, arrAnswer, 4);
}
