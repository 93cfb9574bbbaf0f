// The level launcher: --mode career|survival|bounty --level N --weapon ID pick what the play
// scene plays before a menu exists to choose it.
