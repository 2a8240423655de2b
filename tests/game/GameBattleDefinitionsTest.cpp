#include "game/GameBattleDefinitions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An object that logs its moves and draws, finishes on a chosen move and
// may append a new object to its own list while it moves.
struct TProbe {
  using TList = std::vector<std::unique_ptr<TProbe>>;

  TProbe(std::string AName, std::string& ALog, TList* AList = nullptr, bool AFinishes = false,
         bool AAppends = false)
      : Name(std::move(AName)), Log(ALog), List(AList), Finishes(AFinishes), Appends(AAppends) {}
  ~TProbe() { Log += "~" + Name + " "; }

  void Move() {
    Log += "M" + Name + " ";
    if (Appends) List->push_back(std::make_unique<TProbe>(Name + "+", Log));
    Finished = Finishes;
  }
  void Draw() {
    Log += "D" + Name + " ";
    if (Appends) List->push_back(std::make_unique<TProbe>(Name + "!", Log));
  }

  std::string Name;
  std::string& Log;
  TList* List;
  bool Finishes;
  bool Appends;
  bool Finished = false;
};

TEST(ManagerProtocolTest, FinishedObjectsAreFreedInPlaceAndAppendedOnesMoveInTheSamePass) {
  std::string log;
  TProbe::TList list;
  list.push_back(std::make_unique<TProbe>("a", log, &list, false, true));
  list.push_back(std::make_unique<TProbe>("b", log, &list, true));
  list.push_back(std::make_unique<TProbe>("c", log, &list, true));
  list.push_back(std::make_unique<TProbe>("d", log));
  game::MoveObjects(list);
  // b and c finish one after the other: each is freed at once and the next
  // object, taking its index, is still moved; a's newcomer moves last.
  EXPECT_EQ(log, "Ma Mb ~b Mc ~c Md Ma+ ");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2]->Name, "a+");
}

TEST(ManagerProtocolTest, DrawCoversTheObjectsThereWhenThePassBegan) {
  std::string log;
  TProbe::TList list;
  list.push_back(std::make_unique<TProbe>("a", log, &list, false, true));
  list.push_back(std::make_unique<TProbe>("b", log));
  game::DrawObjects(list);
  EXPECT_EQ(log, "Da Db ");
  EXPECT_EQ(list.size(), 3u);
}

}  // namespace
