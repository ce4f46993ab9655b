#pragma once
// The administration wing's screens in the form registry; called once at start-up.

namespace torva::admin {

void registerAdmin();
// The organisation's base data: companies, factories, departments, areas, units, strength
// grades, job posts, employees and suppliers (registry_org.cpp).
void registerOrgScreens();
// Vehicles and equipment, driver cards and standard mixes (registry_vehicles.cpp).
void registerVehicleScreens();
// Numbering rules, accounting periods, the month close and re-open, account sets
// (registry_periods.cpp).
void registerPeriodScreens();
// Alert categories, items and the alert display; the about box (registry_alerts.cpp).
void registerAlertScreens();
// Menu, users, roles and rights, pick lists, audit workflows, backup and restore
// (registry_rights.cpp).
void registerRightsScreens();

}  // namespace torva::admin
