-- A cement test of each demonstration cement sample, on the day the demo was built, with its
-- 3-day and 28-day strength rows; the laboratory's staff tested, calculated and checked it.
insert into QS_SNSY (SYBH, DemoNO, SYRQ, QYRQ, BGRQ, CBDH, SYRY, JSRY, SHRY, JL, CXRQ, XD_FF,
  XD_SYZ, XD_SYWGZ, XZXS, XD_SYBFB, XD_SYZ2, XD_SYWGZ2, XZXS2, XD_SYBFB2, XD_PJ,
  CD_SYZ, CD_JSL, CD_BZCD, CD_S, CD_P, JSSJ, ZJSJ, cjsj, CNSJ, znsj,
  ADX_SYZ, ADX_JSL, ADX_SBF_ZFHZT, ADX_SBF_SYJG, ADX_LSF_A1, ADX_LSF_C1, ADX_LSF_C1A1, ADX_LSF_A2, ADX_LSF_C2, ADX_LSF_C2A2, ADX_LSF_SYJG,
  compid) values
  ('SY0001', 'YP0001', '@TODAY', '@TODAY', '@TODAY', '01', 'T001', 'T002', 'T003', '符合P.O42.5技术要求', '@TODAY', '负压筛',
   10, 0.42, 1.1, '4.6', 10, 0.39, 1.1, '4.3', '4.4',
   500, 138, '0.276', 30, '27.9', '08:00', '10:35', '13:20', '02:35', '05:20',
   500, 138, '无裂缝，无弯曲', '合格', 10, 11, '1.0', 10.5, 11.5, '1.0', '1.0',
   '01'),
  ('SY0002', 'YP0008', '@TODAY', '@TODAY', '@TODAY', '01', 'T002', 'T001', 'T003', '符合P.O52.5技术要求', '@TODAY', '负压筛',
   10, 0.30, 1.1, '3.3', 10, 0.32, 1.1, '3.5', '3.4',
   500, 142, '0.284', 28, '28.2', '09:00', '11:10', '14:05', '02:10', '05:05',
   500, 142, '无裂缝，无弯曲', '合格', 10, 11.5, '1.5', 10, 11, '1.0', '1.2',
   '01')
on conflict do nothing;

insert into QS_SNSYQD_3D (sybh, sSYRQ, sKZQD1, sKZQD2, sKZQD3, sPJKZQD,
  sKYHZ1, sKYHZ2, sKYHZ3, sKYHZ4, sKYHZ5, sKYHZ6, sKYQD1, sKYQD2, sKYQD3, sKYQD4, sKYQD5, sKYQD6, sPJKYQD) values
  ('SY0001', '@TODAY+3', 6.0, 6.1, 7.0, '6.4', 40, 41, 42, 40, 41, 50, '25.0', '25.6', '26.2', '25.0', '25.6', '31.2', '25.5'),
  ('SY0002', '@TODAY+3', 6.5, 6.6, 6.4, '6.5', 45, 46, 47, 45, 46, 46, '28.1', '28.8', '29.4', '28.1', '28.8', '28.8', '28.6')
on conflict do nothing;

insert into QS_SNSYQD_28D (sybh, eSYRQ, eKZQD1, eKZQD2, eKZQD3, ePJKZQD,
  eKYHZ1, eKYHZ2, eKYHZ3, eKYHZ4, eKYHZ5, eKYHZ6, eKYQD1, eKYQD2, eKYQD3, eKYQD4, eKYQD5, eKYQD6, ePJKYQD) values
  ('SY0001', '@TODAY+28', 8.5, 8.6, 8.4, '8.5', 80, 82, 81, 79, 80, 81, '50.0', '51.2', '50.6', '49.4', '50.0', '50.6', '50.3'),
  ('SY0002', '@TODAY+28', 9.0, 9.2, 9.1, '9.1', 95, 96, 97, 95, 96, 96, '59.4', '60.0', '60.6', '59.4', '60.0', '60.0', '59.9')
on conflict do nothing;
