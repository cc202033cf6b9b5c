/*
 * Looks up shared message texts by their position in one table, so inserting or removing an entry
 * shifts every later index, including the 17 that GameLayer uses.
 */
#include "Framework/MessageTexts.h"

namespace {

// The index is the position; texts are shown exactly as they stand.
const char* const kTexts[MessageTexts::kCount] = {
    "购买成功",
    "卡片已达到上限，不能再继续购买",
    "钻石数量已达到上限，不能购买",
    "还需要%d个钻石。\n 是否购买？",
    "使用%d个钻石换取%d金币，你要兑换吗？",
    "金币兑换超限，不能购买。",
    "使用%d个钻石换取%d草莓，你要兑换吗？",
    "草莓数量已到上限,不能购买",
    "已获取",
    "数量已到上限，不能购买",
    "已全部获得",
    "超过可获得的上限，不能购买",
    "达到可获得的上限。",
    "金币不足。\n 是否要购买？",
    "需要30个钻石扩充卡槽。\n 你确定要扩充吗？",
    "需要全部接受才行。",
    "跳过将消耗%d金币，\n 你确定要跳过吗？",
    "你确定要退出吗？",
    "网络出错！\n 请检查",
    "用户ID已复制\n 请查看",
    "留下评论，赠送30钻石。去发表评论吗？",
    "解锁下一个道具将花费%d个钻石。\n是否购买？",
    "修改昵称将花费100钻石。\n是否修改？",
};

}  // namespace

const char* MessageTexts::Get(int index) {
    // Refuses -1 and 23 before the array is read; 22 still reaches the last text.
    if (index < 0 || index >= kCount) return "";
    return kTexts[index];
}
