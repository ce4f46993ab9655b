-- A fly-ash test and a slag-powder test of the demonstration's samples, on the day the demo was built.
insert into QS_FMHSY (SYBH, DemoNO, SYRQ, QYRQ, BGRQ, CBDH, SYRY, JSRY, SHRY, JL,
  SSL_SYZ1, SSL_SHZ1, SSL1, SSL_SYZ2, SSL_SHZ2, SSL2, SSL_JG, SHIYZ, SHAYZ, JZXX, SY,
  W1, W2, W1_W2, A1, B1, B1A1, A2, B2, B2A2, ADX, HSL, SFHG, compid) values
  ('FY0001', 'YP0004', '@TODAY', '@TODAY', '@TODAY', '01', 'T001', 'T002', 'T003', '符合Ⅱ级粉煤灰要求',
   1, 0.9725, '2.8', 1, 0.9765, '2.4', '2.6', 10, 1.25, 1.2, '15.0',
   118, 125, '94.4', 11.5, 13.0, '1.5', 12.0, 14.0, '2.0', '1.8', '0.2', '1   合格', '01')
on conflict do nothing;

insert into QS_KFSY (SYBH, DemoNO, SYRQ, QYRQ, BGRQ, CBDH, SYRY, JSRY, SHRY, JL, HXZS_SYRQ7, HXZS_SYRQ28,
  KN071, KN072, KN073, KN074, KN075, KN076, HXZS_07QD1, HXZS_07QD2, HXZS_07QD3, HXZS_07QD4, HXZS_07QD5, HXZS_07QD6,
  KN71, KN72, KN73, KN74, KN75, KN76, HXZS_7QD1, HXZS_7QD2, HXZS_7QD3, HXZS_7QD4, HXZS_7QD5, HXZS_7QD6,
  SSL_SYZ1, SSL_SHZ1, SSL1, SSL_SYZ2, SSL_SHZ2, SSL2, SSL_JG,
  MD_SYZ1, MD_AL10, MD_AL1, MD_1, MD_SYZ2, MD_AL20, MD_AL2, MD_2, MD,
  BBMJ_CDZ1, BBMJ_CDZ2, BBMJ, LDDB_L0, LDDB_L, LDDB, compid) values
  ('KF0001', 'YP0005', '@TODAY', '@TODAY', '@TODAY', '01', 'T002', 'T001', 'T003', '符合S95级矿粉要求', '@TODAY+7', '@TODAY+28',
   48.2, 48.0, 47.5, 48.8, 48.1, 47.9, '30.1', '30.0', '29.7', '30.5', '30.1', '29.9',
   40.0, 41.0, 40.5, 39.8, 40.2, 41.2, '25.0', '25.6', '25.3', '24.9', '25.1', '25.8',
   1, 0.9975, '0.3', 1, 0.9970, '0.3', '0.3',
   60, 0.4, 21.2, '2.88', 60, 0.5, 21.5, '2.86', '2.87',
   420.5, 421.3, '420.90', 240, 250, '104', '01')
on conflict do nothing;
