/*
 * Holds the message pairs that the three lottery panels hand to AdShow::AdAlert, Chinese first and
 * English second.
 */
#pragma once
// The lotteries' toasts, each in Chinese and in English.

namespace game::lottery_text {

inline constexpr const char* kTurnFailedCh = "抽奖失败!";
inline constexpr const char* kTurnFailedEn = "Lottery failed!";
inline constexpr const char* kAllOpenedCh = "恭喜已领取完全部九宫格奖励!";
inline constexpr const char* kAllOpenedEn = "Congratulations on receiving all the Nine Palaces rewards!";
inline constexpr const char* kGirdFailedCh = "进行抽奖失败!";
inline constexpr const char* kGirdFailedEn = "Failed to draw lottery!";
// The number 5 is part of both texts, while the draws come from DrawPanel::videoDraws, so a new
// value there needs new texts here.
inline constexpr const char* kDrawCountCh = "成功获得5次抽奖机会!";
inline constexpr const char* kDrawCountEn = "Successfully obtained 5 chances of winning the lottery!";
inline constexpr const char* kDrawCountFailedCh = "获得抽奖次数失败!";
inline constexpr const char* kDrawCountFailedEn = "Failed to get draw count!";

}  // namespace game::lottery_text
