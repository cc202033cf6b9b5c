#pragma once

#include "Framework/State.h"

class Enemy;

// The six states of a gallery animal. Each is a stateless singleton whose entry plays the action
// of its name; their updates and exits do nothing. `GameManager` releases them when it goes.

/// Plays "idle".
class Enemy_Idle : public State<Enemy> {
public:
    static Enemy_Idle* Instance();
    static void ReleaseInstance();
    void Enter(Enemy* enemy) override;
    void Execute(Enemy*) override {}
    void Exit(Enemy*) override {}

private:
    Enemy_Idle() = default;
    static Enemy_Idle* instance_;
};

/// Plays "eat".
class Enemy_Eat : public State<Enemy> {
public:
    static Enemy_Eat* Instance();
    static void ReleaseInstance();
    void Enter(Enemy* enemy) override;
    void Execute(Enemy*) override {}
    void Exit(Enemy*) override {}

private:
    Enemy_Eat() = default;
    static Enemy_Eat* instance_;
};

/// Plays "happy".
class Enemy_Happy : public State<Enemy> {
public:
    static Enemy_Happy* Instance();
    static void ReleaseInstance();
    void Enter(Enemy* enemy) override;
    void Execute(Enemy*) override {}
    void Exit(Enemy*) override {}

private:
    Enemy_Happy() = default;
    static Enemy_Happy* instance_;
};

/// Plays "angry".
class Enemy_Angry : public State<Enemy> {
public:
    static Enemy_Angry* Instance();
    static void ReleaseInstance();
    void Enter(Enemy* enemy) override;
    void Execute(Enemy*) override {}
    void Exit(Enemy*) override {}

private:
    Enemy_Angry() = default;
    static Enemy_Angry* instance_;
};

/// Plays "attack".
class Enemy_Attack : public State<Enemy> {
public:
    static Enemy_Attack* Instance();
    static void ReleaseInstance();
    void Enter(Enemy* enemy) override;
    void Execute(Enemy*) override {}
    void Exit(Enemy*) override {}

private:
    Enemy_Attack() = default;
    static Enemy_Attack* instance_;
};

/// Plays "damage".
class Enemy_Damage : public State<Enemy> {
public:
    static Enemy_Damage* Instance();
    static void ReleaseInstance();
    void Enter(Enemy* enemy) override;
    void Execute(Enemy*) override {}
    void Exit(Enemy*) override {}

private:
    Enemy_Damage() = default;
    static Enemy_Damage* instance_;
};
